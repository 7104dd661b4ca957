/*
 * Asks whatever is on a serial line if it is a radio, then turns the result into text for the
 * user. ProbeRadio runs the exchange in at most two steps over one RadioLine, and each step
 * narrows the outcome: the handshake's answer decides whether the read is sent at all, and the
 * read's answer decides between a radio and the failures after a handshake. RadioProbeResult
 * carries everything from there to ProbeFindings, which touches no device and gives at most one
 * finding.
 */
#include "linkdiagnosis/RadioProbe.h"

#include "link/Handshake.h"
#include "link/LineAnswer.h"
#include "link/RadioLine.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "model/MemoryImage.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// At 2400 baud 8N2 a byte takes 11 bits, about 4.6 ms, so this leaves time for some 21 bytes.
constexpr int EndFrameDrainMs = 100;

// The sent bytes are kept beside the answer because an echo can only be recognised by comparing
// the two.
struct Exchange {
    QByteArray sent;
    RadioLine::Answer answer;
};

// The probe runs on the command line's thread; a loop of its own turns the
// line's events until the answer is in or the answer time has passed.
Exchange SendAndWait(RadioLine &line, const CloneFrame &frame)
{
    Exchange exchange{frame.bytes, {}};
    // A frame that was not sent returns with an empty answer, before the loop starts: no answer
    // would come to end it.
    if (!line.send(frame.bytes, frame.expectedLength))
        return exchange;
    QEventLoop loop;
    QTimer overtime;
    overtime.setSingleShot(true);
    QObject::connect(&overtime, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The time limit is only for the first sign of an answer. Once bytes arrive the timer stops,
    // so a long answer is not cut off, and it is then up to the line to end the wait with answered
    // or broken.
    QObject::connect(&line, &RadioLine::answerStarted, &overtime, &QTimer::stop);
    // The loop is the context object, so this connection ends with it. The same line is used for a
    // second exchange, which must not call a lambda holding references to the first one's locals.
    QObject::connect(&line, &RadioLine::answered, &loop, [&](const RadioLine::Answer &answer) {
        exchange.answer = answer;
        loop.quit();
    });
    QObject::connect(&line, &RadioLine::broken, &loop, &QEventLoop::quit);
    overtime.start(RadioProbeAnswerMs);
    loop.exec();
    // After a timeout the line would still be waiting for this frame's answer; end that before
    // anything else is sent on it.
    line.stopWaiting();
    return exchange;
}

// Lets the end frame leave before the port closes.
void Drain(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Judges the handshake's answer only. Garbage is provisional here: it covers any bytes beyond an
// echo, a radio's reply among them, and ProbeRadio looks further when the answer was complete.
RadioProbeResult::Outcome OutcomeOf(const Exchange &exchange)
{
    switch (ClassifyLineAnswer(exchange.sent, exchange.answer.received)) {
    case LineAnswer::Nothing: return RadioProbeResult::Outcome::Silent;
    case LineAnswer::EchoOnly: return RadioProbeResult::Outcome::EchoOnly;
    case LineAnswer::OtherBytes: break;
    }
    return RadioProbeResult::Outcome::Garbage;
}

// What became of the read that followed a reply to the handshake.
RadioProbeResult::Outcome OutcomeAfterHandshake(const RadioLine &line, const CloneFrame &read,
                                                const Exchange &exchange, MemoryImage &scratch,
                                                RadioProbeResult &result)
{
    using Outcome = RadioProbeResult::Outcome;
    // This comes before the bytes are judged, since a device that went away may leave an empty
    // answer too and would pass for a silent radio.
    if (line.isBroken() || !line.isOpen()) {
        result.goneError = line.brokenMessage();
        return Outcome::GoneAfterHandshake;
    }
    switch (ClassifyLineAnswer(exchange.sent, exchange.answer.received)) {
    case LineAnswer::Nothing: return Outcome::SilentAfterHandshake;
    case LineAnswer::EchoOnly: return Outcome::EchoOnly;
    case LineAnswer::OtherBytes: break;
    }
    // The answer proper, after the echo of the frame where the cable echoes.
    const QByteArray &received = exchange.answer.received;
    // With an echoing cable a 4-byte frame and 9 bytes back leave 5 here, so the size shown for a
    // short answer counts the answer alone.
    result.received = received.startsWith(exchange.sent) ? received.mid(exchange.sent.size()) : received;
    if (!exchange.answer.complete)
        return Outcome::ShortAfterHandshake;
    // Taking the last expectedLength bytes drops an echo in front. The index 1 must match the one
    // the read frame was built with; the data lands in the scratch image, and only whether it was
    // accepted matters.
    if (ApplyCloneAnswer(CloneRead, 1, received.right(read.expectedLength), scratch))
        return Outcome::Radio;
    // Aligns the bytes with the start of the answer, because ProbeFindings shows the first of them
    // as the wrong byte.
    result.received = received.right(read.expectedLength);
    return Outcome::WrongAfterHandshake;
}

} // namespace

RadioProbeResult ProbeRadio(const QString &devicePath, const QByteArray &handshake, int languageIndex)
{
    // The outcome starts as CannotOpen, so the early return below needs to set only the error
    // text.
    RadioProbeResult result;
    RadioLine line;
    line.setLanguageIndex(languageIndex);
    if (!line.open(devicePath)) {
        result.openError = line.errorString();
        return result;
    }
    // Building frames and applying answers both need an image. This one is dropped at the end, so
    // a probe leaves the user's channels alone.
    MemoryImage scratch;
    const auto hello = BuildCloneFrame(CloneRead, 0, scratch, handshake);
    const Exchange first = SendAndWait(line, *hello);
    result.received = first.answer.received;
    result.outcome = OutcomeOf(first);
    result.expected = hello->expectedLength;
    // Only a complete reply is worth a read; a partial one stays Garbage, and silence or an echo
    // is already a final outcome.
    if (result.outcome == RadioProbeResult::Outcome::Garbage && first.answer.complete) {
        // A reply of the right length; a radio also answers a read with 0x06 and its data.
        const QByteArray reply = first.answer.received.right(hello->expectedLength);
        const auto read = BuildCloneFrame(CloneRead, 1, scratch, handshake);
        const Exchange second = SendAndWait(line, *read);
        result.received = second.answer.received;
        result.expected = read->expectedLength;
        // The call may also replace result.received or set goneError, so received has to be filled
        // in before it.
        result.outcome = OutcomeAfterHandshake(line, *read, second, scratch, result);
        // The band comes from the handshake's reply, not from the read, and is set only once the
        // read has confirmed a radio.
        if (result.outcome == RadioProbeResult::Outcome::Radio)
            result.band = BandFromHandshakeReply(reply);
    }
    // Sent whatever the outcome, even after silence, as long as the line is still open. The wait
    // keeps the event loop turning so that the bytes can go out before close().
    if (line.isOpen() && line.send(QByteArray(CloneEndWord)))
        Drain(EndFrameDrainMs);
    line.close();
    return result;
}

namespace {
// "0x15", as the clone's messages write a byte.
QString FirstByteText(const QByteArray &bytes)
{
    // Through quint8, because a plain char can be signed and a byte such as 0xF5 would come out
    // negative. Empty input gives 0x00.
    const int byte = bytes.isEmpty() ? 0 : static_cast<quint8>(bytes.at(0));
    // The prefix is added after toUpper() so that its x stays small: 10 becomes "a", "A", "0A" and
    // then "0x0A".
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}
} // namespace

QList<LinkFinding> ProbeFindings(const QString &devicePath, const RadioProbeResult &result, int lang)
{
    using Outcome = RadioProbeResult::Outcome;
    switch (result.outcome) {
    case Outcome::CannotOpen: return {};
    case Outcome::Radio:
        // A radio that answered can still be a problem. The band limits are held in tenths, so
        // 1360 is shown as 136.0.
        if (!IsUsableBand(result.band))
            return {LinkFinding{LinkFinding::Kind::UnusableBand, LinkFinding::Severity::Problem,
                                LoadText(lang, TextId::FindingUnusableBand)
                                    .arg(devicePath)
                                    .arg(result.band.low / 10.0, 0, 'f', 1)
                                    .arg(result.band.high / 10.0, 0, 'f', 1),
                                LoadText(lang, TextId::RemedyUnusableBand)}};
        return {LinkFinding{LinkFinding::Kind::RadioAnswered,
                            LinkFinding::Severity::Ok,
                            LoadText(lang, TextId::FindingRadioAnswered)
                                .arg(devicePath)
                                .arg(result.band.low / 10.0, 0, 'f', 1)
                                .arg(result.band.high / 10.0, 0, 'f', 1),
                            {}}};
    case Outcome::Silent: return {DiagnoseLineAnswer(devicePath, LineAnswer::Nothing, 0, lang)};
    case Outcome::EchoOnly: return {DiagnoseLineAnswer(devicePath, LineAnswer::EchoOnly, 0, lang)};
    // The 1 stands for the answered handshake and selects the text for a radio that fell silent
    // after one answer; the plain Silent case passes 0.
    case Outcome::SilentAfterHandshake: return {DiagnoseLineAnswer(devicePath, LineAnswer::Nothing, 1, lang)};
    case Outcome::ShortAfterHandshake:
        return {LinkFinding{LinkFinding::Kind::RadioSilent, LinkFinding::Severity::Problem,
                            LoadText(lang, TextId::FindingShortAfterHandshake)
                                .arg(devicePath)
                                .arg(result.received.size())
                                .arg(result.expected),
                            LoadText(lang, TextId::RemedyRadioSilent)}};
    case Outcome::WrongAfterHandshake:
        // Both values go into one arg() call, so a percent sign in the path is not taken for the
        // second placeholder.
        return {LinkFinding{LinkFinding::Kind::Garbage, LinkFinding::Severity::Problem,
                            LoadText(lang, TextId::FindingWrongAfterHandshake)
                                .arg(devicePath, FirstByteText(result.received)),
                            LoadText(lang, TextId::RemedyWrongAfterHandshake)}};
    case Outcome::GoneAfterHandshake:
        return {
            LinkFinding{LinkFinding::Kind::DeviceMissing, LinkFinding::Severity::Problem,
                        LoadText(lang, TextId::FindingGoneAfterHandshake).arg(devicePath, result.goneError),
                        LoadText(lang, TextId::RemedyGoneAfterHandshake)}};
    case Outcome::Garbage: break;
    }
    return {DiagnoseLineAnswer(devicePath, LineAnswer::OtherBytes, 0, lang)};
}
