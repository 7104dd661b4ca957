#pragma once

#include "link/CloneFrames.h"
#include "linkdiagnosis/LinkFinding.h"

#include <QByteArray>
#include <QString>

// Opens a device as the clone does (2400 baud 8N2), sends the handshake and,
// when something like a reply comes, the read of the first channels; then
// "DONE", so a radio leaves its clone state. What came back tells a radio
// from a silent line, an echo and other bytes. Blocks for at most about two
// answer timeouts.
struct RadioProbeResult {
    enum class Outcome { CannotOpen, Radio, Silent, EchoOnly, Garbage };
    Outcome outcome = Outcome::CannotOpen;
    QString openError;   // the port's complaint when it could not be opened
    RadioBand band;      // from the handshake reply, when a radio answered
    QByteArray received; // what came back for the last frame sent
};

inline constexpr int RadioProbeAnswerMs = 800;

RadioProbeResult ProbeRadio(const QString &devicePath, const QByteArray &handshake, int languageIndex);

// The finding for a probe that opened the port (nothing for CannotOpen).
QList<LinkFinding> ProbeFindings(const QString &devicePath, const RadioProbeResult &result,
                                 int languageIndex);
