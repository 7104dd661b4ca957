#pragma once

#include "link/CloneSession.h"
#include "link/LineAnswer.h"
#include "linkdiagnosis/LinkFinding.h"
#include "linkdiagnosis/SystemPaths.h"

// Why an exchange with the radio failed, from what came back for the frame
// that failed: nothing (the radio is silent, or fell silent after answering
// `answeredFrames` frames), only the echo of the frame (a cable without the
// radio), or other bytes (another device, or another speed).
LinkFinding DiagnoseLineAnswer(const QString &devicePath, LineAnswer answer, int answeredFrames,
                               int languageIndex);

// The findings for a clone session that reported failed(reason): a port that
// failed is examined for what is wrong with its device (nothing, when the
// system shows nothing); any other failure by what came back.
QList<LinkFinding> DiagnoseCloneFailure(const CloneSession &session, CloneSession::Failure reason,
                                        const SystemPaths &paths, int languageIndex);
