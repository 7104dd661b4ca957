/*
 * Reads a list of radios side by side and compares each with the image a write would leave in it.
 * start() builds a FleetCheckRadio and a RadioCheck per device at the same index of radios_ and
 * checks_, and the signals carry that index. Each run that ends goes through onRunFinished(),
 * which has compareRadio() judge a completed read, then logs the radio, reports it and takes it
 * off running_. When running_ reaches zero, finished() goes out.
 */
#include "fleet/FleetCheck.h"

#include "fleet/ProgrammingLog.h"
#include "imagecompare/CompareRanges.h"
#include "imagecompare/ImageAsWritten.h"
#include "link/CloneRunner.h"
#include "linkdiagnosis/SerialDeviceList.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QEventLoop>

#include <algorithm>

// One radio's read: the answers land in an image of its own.
struct FleetCheck::RadioCheck {
    // The session fills this image and the run drives the session. Members are destroyed in
    // reverse order, so the run goes first and the image last.
    MemoryImage radioImage;
    std::unique_ptr<CloneSession> session;
    std::unique_ptr<CloneRun> run;
};

FleetCheck::FleetCheck(const MemoryImage &image, const GridTexts &grid, const FleetCheckOptions &options,
                       QObject *parent)
    : QObject(parent), image_(image), texts_(grid), options_(options)
{
}

// Defined here because destroying the unique_ptrs needs the whole of RadioCheck, which the header
// only declares.
FleetCheck::~FleetCheck() = default;

void FleetCheck::start(const QStringList &devices)
{
    if (isRunning())
        return;
    radios_.clear();
    // The runs of the last check may still be telling that they finished
    // (start() called from a slot of finished()): they go once that is over.
    for (auto &check : checks_) {
        // The old lambdas hold indexes into radios_, which now gets new radios, so a late signal
        // would land on the wrong one.
        check->run->disconnect(this);
        retired_.push_back(std::move(check));
    }
    checks_.clear();
    if (!retired_.empty())
        QMetaObject::invokeMethod(
            this, [this] { retired_.clear(); }, Qt::QueuedConnection);
    for (const QString &device : devices) {
        FleetCheckRadio radio;
        radio.device = device;
        radio.byIdName = ByIdNames(ResolvedDevicePath(device), SystemPaths::Real()).value(0);
        radios_ << radio;
        auto check = std::make_unique<RadioCheck>();
        // Bytes a read does not bring back are not compared; a new
        // document's values fill them.
        ProgramState blank;
        blank.BuildDefaultImage();
        check->radioImage = blank.RadioImage;
        check->session = std::make_unique<CloneSession>(CloneRead, check->radioImage, nullptr);
        check->session->setDevicePath(device);
        if (!options_.handshake.isEmpty())
            check->session->setHandshake(options_.handshake);
        check->session->setLanguageIndex(options_.languageIndex);
        check->run = std::make_unique<CloneRun>(*check->session, options_.retries);
        // The lambdas hold the index, not a reference, as radios_ can move its elements while this
        // loop appends.
        const int index = int(radios_.size()) - 1;
        connect(check->run.get(), &CloneRun::progress, this, [this, index](int percent) {
            radios_[index].state = FleetCheckRadio::State::Reading;
            radios_[index].percent = percent;
            emit radioChanged(index);
        });
        connect(check->run.get(), &CloneRun::notice, this,
                [this, index](const QString &text) { emit radioNotice(index, text); });
        connect(check->run.get(), &CloneRun::finished, this, [this, index] { onRunFinished(index); });
        checks_.push_back(std::move(check));
    }
    // Runs start only once both lists are complete, so a slot of radioChanged() finds every radio
    // in place.
    for (int index = 0; index < radios_.size(); ++index) {
        radios_[index].state = FleetCheckRadio::State::Reading;
        ++running_;
        emit radioChanged(index);
        checks_[size_t(index)]->run->start();
    }
    // With no devices no run will ever end, so the signal has to come from here.
    if (radios_.isEmpty())
        emit finished();
}

void FleetCheck::stop()
{
    for (const auto &check : checks_)
        check->run->stop();
}

bool FleetCheck::allSame() const
{
    // An empty list gives true. One radio still reading, failed or stopped is enough for false.
    return std::all_of(radios_.begin(), radios_.end(), [](const FleetCheckRadio &radio) {
        return radio.state == FleetCheckRadio::State::Same;
    });
}

// The index is not checked, and the reference lasts only until the next start() hands the session
// over for deletion.
CloneSession &FleetCheck::sessionOf(int index) { return *checks_[size_t(index)]->session; }

void FleetCheck::onRunFinished(int index)
{
    FleetCheckRadio &radio = radios_[index];
    RadioCheck &check = *checks_[size_t(index)];
    const CloneRunResult &run = check.run->result();
    radio.attempts = run.attempts;
    radio.handshakeReply = check.session->handshakeReply();
    radio.radioBand = check.session->radioBand();
    radio.radioId = LogRadioId(radio.handshakeReply);
    radio.band = LogBand(radio.handshakeReply, radio.radioBand);
    if (run.stopped) {
        radio.state = FleetCheckRadio::State::Stopped;
        radio.message = run.message;
        radio.resultText =
            LogResultFailed(QStringLiteral("stopped at %1%").arg(check.session->progressPercent()));
    } else if (!run.completed) {
        radio.state = FleetCheckRadio::State::Failed;
        radio.failure = run.failure;
        radio.message = run.message;
        radio.resultText = LogResultFailed(LogFailureReason(*check.session, run.failure));
    } else {
        compareRadio(index);
    }
    appendLogRow(radio);
    emit radioChanged(index);
    // Counting down only now means a start() from a slot of radioChanged() is still ignored and
    // cannot replace the lists in use here. With three radios running_ goes 3, 2, 1, 0, and the
    // third end emits finished().
    if (--running_ == 0)
        emit finished();
}

void FleetCheck::compareRadio(int index)
{
    FleetCheckRadio &radio = radios_[index];
    const ImageAsWritten written = ImageAsWrittenTo(image_, texts_, radio.radioBand);
    const int programmed = ProgrammedChannelCount(texts_);
    // With 12 channels programmed, 12 left out means a write would be refused, while 11 means it
    // would go ahead. The test for more than zero below keeps an empty grid, 0 of 0, from counting
    // as refused.
    const auto leftOut =
        std::count_if(written.changed.begin(), written.changed.end(), [](const auto &channel) {
            return channel.effect == OutOfBandChannel::Effect::LeftOut;
        });
    // A write refuses such a radio and sends it nothing, so there is nothing
    // it would have put there.
    if (!written.bandUsable || (programmed > 0 && leftOut == programmed)) {
        const auto mhz = [](int units) { return QString::number(units / 10.0, 'f', 1); };
        radio.state = FleetCheckRadio::State::Failed;
        // FleetCheckResultDetails() leaves out the diagnosis of the line on this failure, as the
        // read itself was whole. differenceCount stays 0 here, so only the state tells whether a
        // radio is the same.
        radio.failure = CloneSession::Failure::UnusableBand;
        radio.message = LoadText(options_.languageIndex, TextId::CheckBandNothingWritten)
                            .arg(mhz(radio.radioBand.low), mhz(radio.radioBand.high));
        radio.resultText = LogResultFailed(QStringLiteral("unusable band ") + radio.band);
        return;
    }
    radio.outOfBand = written.changed;
    radio.comparison.first = {TextId::CheckFileAsWritten, options_.dataFileName, written.image};
    radio.comparison.second = {TextId::CompareRadio, radio.device, checks_[size_t(index)]->radioImage};
    radio.comparison.ranges = CloneWriteCheckRanges();
    radio.differences = radio.comparison.Differences(0);
    radio.differenceCount = radio.differences.count();
    radio.state = radio.differenceCount == 0 ? FleetCheckRadio::State::Same : FleetCheckRadio::State::Differs;
    radio.resultText = LogResultChecked(radio.differenceCount);
}

void FleetCheck::appendLogRow(FleetCheckRadio &radio)
{
    // An empty logError stands both for a logged row and for no log at all, so the summary says
    // "not logged" only when appending failed.
    radio.logError.clear();
    if (options_.logPath.isEmpty())
        return;
    // Nothing reached the radio: the columns of what was sent stay empty.
    ProgrammingLogRow row = RadioLogRow(radio.device, radio.byIdName, radio.handshakeReply, radio.radioBand);
    row.dataFile = options_.dataFileName;
    row.dataFileSha256 = options_.dataFileSha256;
    row.result = radio.resultText;
    QString error;
    if (!AppendProgrammingLogRow(options_.logPath, row, &error)) {
        radio.logError = error;
        logError_ = error;
    }
}

QString FleetCheckSummaryLine(const FleetCheckRadio &radio)
{
    const QString result = radio.state == FleetCheckRadio::State::Same ? QStringLiteral("same")
        : radio.state == FleetCheckRadio::State::Differs
        ? QStringLiteral("differs (%1)").arg(radio.differenceCount)
        : radio.resultText;
    return radio.device + QStringLiteral(": ") + result
        + (radio.logError.isEmpty() ? QString() : QStringLiteral(", not logged"));
}

void RunFleetCheck(FleetCheck &check, const QStringList &devices)
{
    QEventLoop loop;
    QObject::connect(&check, &FleetCheck::finished, &loop, &QEventLoop::quit);
    check.start(devices);
    // finished() can come inside start(), as it does for no devices. The quit() is then lost on a
    // loop not yet running, and exec() would wait forever.
    if (check.isRunning())
        loop.exec();
}
