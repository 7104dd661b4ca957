/*
 * Turns a failed exchange into findings with a cause and a remedy. DiagnoseLineAnswer judges by
 * the bytes that came back and serves the radio probe as well as clone sessions;
 * DiagnoseCloneFailure first sorts out the failures that the bytes cannot explain and passes the
 * rest on to it.
 */
#include "linkdiagnosis/SessionDiagnosis.h"

#include "linkdiagnosis/PortDiagnosis.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

LinkFinding DiagnoseLineAnswer(const QString &devicePath, LineAnswer answer, int answeredFrames, int lang)
{
    using Kind = LinkFinding::Kind;
    const auto problem = [&](Kind kind, const QString &cause, int remedyId) {
        return LinkFinding{kind, LinkFinding::Severity::Problem, cause, LoadText(lang, remedyId)};
    };
    switch (answer) {
    case LineAnswer::Nothing:
        // One answer has a text of its own, without a number; from two on the count is filled in.
        // With 0 the radio never answered, and the general text below is used.
        if (answeredFrames == 1)
            return problem(Kind::RadioSilent,
                           LoadText(lang, TextId::FindingSilentAfterOneAnswer).arg(devicePath),
                           TextId::RemedyRadioSilent);
        if (answeredFrames > 0)
            return problem(
                Kind::RadioSilent,
                LoadText(lang, TextId::FindingSilentAfterAnswers).arg(answeredFrames).arg(devicePath),
                TextId::RemedyRadioSilent);
        return problem(Kind::RadioSilent, LoadText(lang, TextId::FindingRadioSilent).arg(devicePath),
                       TextId::RemedyRadioSilent);
    // The number of answered frames makes no difference to an echo or to other bytes.
    case LineAnswer::EchoOnly:
        return problem(Kind::EchoOnly, LoadText(lang, TextId::FindingEchoOnly).arg(devicePath),
                       TextId::RemedyEchoOnly);
    case LineAnswer::OtherBytes: break;
    }
    return problem(Kind::Garbage, LoadText(lang, TextId::FindingGarbage).arg(devicePath),
                   TextId::RemedyGarbage);
}

QList<LinkFinding> DiagnoseCloneFailure(const CloneSession &session, CloneSession::Failure reason,
                                        const SystemPaths &paths, int lang)
{
    // The session's own message says all there is to say about these.
    if (reason == CloneSession::Failure::UnusableBand || reason == CloneSession::Failure::OutOfBand)
        return {};
    // When the port itself failed, the device is examined instead of the answer, and the list can
    // come back empty.
    if (reason == CloneSession::Failure::PortError)
        return DiagnoseDeviceTrouble(session.devicePath(), paths, lang);
    return {
        DiagnoseLineAnswer(session.devicePath(), session.failureAnswer(), session.answeredFrames(), lang)};
}
