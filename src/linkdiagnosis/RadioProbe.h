#pragma once

#include "link/CloneFrames.h"
#include "linkdiagnosis/LinkFinding.h"

#include <QByteArray>
#include <QString>

// Opens a device as the clone does (2400 baud 8N2), sends the handshake and,
// when something like a reply comes, the read of the first channels; then
// "DONE", so a radio leaves its clone state. What came back tells a radio
// from a silent line, an echo and other bytes, and, once something answered
// the handshake as a radio does, what went wrong with the read: silence, a
// short or a wrong answer, or the device going away. Blocks for at most
// about two answer timeouts.
struct RadioProbeResult {
    enum class Outcome {
        CannotOpen,
        Radio,
        Silent,
        EchoOnly,
        Garbage,
        SilentAfterHandshake, // the read was not answered
        ShortAfterHandshake,  // its answer stopped short (received.size() of expected)
        WrongAfterHandshake,  // its answer did not start with 0x06 (see received)
        GoneAfterHandshake,   // the device failed (goneError)
    };
    Outcome outcome = Outcome::CannotOpen;
    QString openError;   // the port's complaint when it could not be opened
    RadioBand band;      // from the handshake reply, when a radio answered
    QByteArray received; // what came back for the last frame sent (its echo left out after the handshake)
    int expected = 0;    // the bytes the answer to the last frame has
    QString goneError;   // the port's complaint when the device went away
};

inline constexpr int RadioProbeAnswerMs = 800;

RadioProbeResult ProbeRadio(const QString &devicePath, const QByteArray &handshake, int languageIndex);

// The finding for a probe that opened the port (nothing for CannotOpen).
QList<LinkFinding> ProbeFindings(const QString &devicePath, const RadioProbeResult &result,
                                 int languageIndex);
