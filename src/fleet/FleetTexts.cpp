/*
 * Turns the state and result of a fleet radio into the texts a window shows, once for writes and
 * once for checks. Each side has three steps of growing detail: a word for the state, one line for
 * the result, and the details of a failure. The line and the details draw on the same message, the
 * line taking only its first row. The details also ask for a diagnosis of the radio's session, so
 * they need the fleet object and not just the radio.
 */
#include "fleet/FleetTexts.h"

#include "linkdiagnosis/LinkFinding.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QStringList>

QString FleetStateText(FleetRadio::State state, int languageIndex)
{
    switch (state) {
    case FleetRadio::State::Waiting: return LoadText(languageIndex, TextId::FleetWaiting);
    case FleetRadio::State::Writing: return LoadText(languageIndex, TextId::FleetWriting);
    case FleetRadio::State::Verifying: return LoadText(languageIndex, TextId::Verifying);
    case FleetRadio::State::Written: return LoadText(languageIndex, TextId::FleetWritten);
    case FleetRadio::State::Failed: return LoadText(languageIndex, TextId::FleetFailed);
    case FleetRadio::State::Stopped: return LoadText(languageIndex, TextId::FleetStopped);
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new state has no text.
    return {};
}

QString FleetResultLine(const FleetRadio &radio, int languageIndex)
{
    const RadioWriteResult &result = radio.result;
    switch (radio.state) {
    case FleetRadio::State::Waiting:
    case FleetRadio::State::Writing:
    case FleetRadio::State::Verifying: return {};
    case FleetRadio::State::Written:
        return LoadText(languageIndex,
                        result.verified ? TextId::FleetResultVerified : TextId::FleetResultWritten);
    // The order of the tests matters: a whole write comes first, then a stop before any write
    // frame went out, and what remains is a radio written in part, shown with its percentage.
    case FleetRadio::State::Stopped:
        // Stopped during the read that checks it: the write itself was whole.
        if (result.written)
            return LoadText(languageIndex, TextId::WrittenNotVerified);
        if (!result.writeFrameSent)
            return LoadText(languageIndex, TextId::WriteStoppedBeforeWriting);
        return LoadText(languageIndex, TextId::FleetResultStopped).arg(result.stoppedAtPercent);
    case FleetRadio::State::Failed: break;
    }
    // The bytes went out but the read back found others. One difference has a text of its own for
    // the singular.
    if (result.written && !result.differences.isEmpty())
        return LoadText(languageIndex,
                        result.differences.size() == 1 ? TextId::FleetResultDifferOne
                                                       : TextId::FleetResultDiffer)
            .arg(result.differences.size());
    // The message can have several lines and only the first fits here: "A\nB" gives "A". An empty
    // message falls back to the plain word for failed.
    const QString line = result.message.section(QLatin1Char('\n'), 0, 0);
    return line.isEmpty() ? LoadText(languageIndex, TextId::FleetFailed) : line;
}

QString FleetResultDetails(FleetWrite &fleet, int index, int languageIndex)
{
    // The index must be one of radios(), as nothing checks it here.
    const FleetRadio &radio = fleet.radios()[index];
    const RadioWriteResult &result = radio.result;
    if (radio.state != FleetRadio::State::Failed)
        return {}; // the result line says all there is
    QStringList parts;
    if (!result.message.isEmpty())
        parts << result.message;
    // Channels 3 and 17 are listed as "3, 17". A radio that was written skips this, since the
    // channels did not keep it from being written.
    if (!result.outOfBand.isEmpty() && !result.written) {
        QStringList channels;
        for (const OutOfBandChannel &channel : result.outOfBand)
            channels << QString::number(channel.channel);
        parts << LoadText(languageIndex, TextId::FleetOutOfBandChannels)
                     .arg(channels.join(QStringLiteral(", ")));
    }
    // The line itself failed (not the band, not the bytes read back): why.
    if (!result.written || result.differences.isEmpty()) {
        // Also reached when the write was whole but the read after it failed, as there are then no
        // differences to explain the failure.
        const QList<LinkFinding> findings =
            DiagnoseCloneFailure(fleet.sessionOf(index), result.failure, SystemPaths::Real(), languageIndex);
        // Adding nothing for an empty list keeps a blank line from the end of the text.
        if (!findings.isEmpty())
            parts << FindingsText(findings, languageIndex);
    }
    return parts.join(QLatin1Char('\n'));
}

QString FleetCheckStateText(FleetCheckRadio::State state, int languageIndex)
{
    switch (state) {
    case FleetCheckRadio::State::Waiting: return LoadText(languageIndex, TextId::FleetWaiting);
    case FleetCheckRadio::State::Reading: return LoadText(languageIndex, TextId::FleetReading);
    case FleetCheckRadio::State::Same: return LoadText(languageIndex, TextId::FleetSame);
    case FleetCheckRadio::State::Differs: return LoadText(languageIndex, TextId::FleetDiffers);
    case FleetCheckRadio::State::Failed: return LoadText(languageIndex, TextId::FleetFailed);
    case FleetCheckRadio::State::Stopped: return LoadText(languageIndex, TextId::FleetStopped);
    }
    return {};
}

QString FleetCheckResultLine(const FleetCheckRadio &radio, int languageIndex)
{
    switch (radio.state) {
    case FleetCheckRadio::State::Waiting:
    case FleetCheckRadio::State::Reading: return {};
    case FleetCheckRadio::State::Same: return LoadText(languageIndex, TextId::FleetCheckSame);
    case FleetCheckRadio::State::Differs:
        // The text for one difference takes no number, while the other gets the count put in, such
        // as 3.
        return radio.differenceCount == 1
            ? LoadText(languageIndex, TextId::FleetCheckDiffersOne)
            : LoadText(languageIndex, TextId::FleetCheckDiffers).arg(radio.differenceCount);
    case FleetCheckRadio::State::Stopped: return LoadText(languageIndex, TextId::FleetCheckStopped);
    case FleetCheckRadio::State::Failed: break;
    }
    // Only Failed gets here. The message is either that of the run or the one compareRadio() makes
    // for a band nothing can be written to.
    const QString line = radio.message.section(QLatin1Char('\n'), 0, 0);
    return line.isEmpty() ? LoadText(languageIndex, TextId::FleetFailed) : line;
}

QString FleetCheckResultDetails(FleetCheck &check, int index, int languageIndex)
{
    const FleetCheckRadio &radio = check.radios()[index];
    // A radio that differs gets no details here either; its list is in the differences of the
    // radio itself.
    if (radio.state != FleetCheckRadio::State::Failed)
        return {};
    QStringList parts;
    if (!radio.message.isEmpty())
        parts << radio.message;
    // The read itself failed (not a band a write would send nothing to): why.
    if (radio.failure != CloneSession::Failure::UnusableBand) {
        // The session belongs to the last start(), so the details have to be asked for before
        // another start() replaces it.
        const QList<LinkFinding> findings =
            DiagnoseCloneFailure(check.sessionOf(index), radio.failure, SystemPaths::Real(), languageIndex);
        if (!findings.isEmpty())
            parts << FindingsText(findings, languageIndex);
    }
    return parts.join(QLatin1Char('\n'));
}
