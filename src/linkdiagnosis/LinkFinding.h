#pragma once

#include <QList>
#include <QString>

// One thing the link diagnosis found out about a serial device or a failed
// session: what it is (kind), how much it matters, the cause in a sentence
// and, for anything that is not fine, what to do about it. The texts come
// from the string table in the language the diagnosis was made in.
struct LinkFinding {
    enum class Kind {
        DeviceExists,
        AccessOk,
        NotHeld,
        NoGrabber,
        RadioAnswered,
        DeviceMissing,
        NotCharacterDevice,
        PermissionDenied,
        DeviceBusy,
        GrabberRunning,
        GrabberInstalled,
        CannotOpen,
        RadioSilent,
        EchoOnly,
        Garbage,
        UnusableBand,
    };
    enum class Severity { Ok, Warning, Problem };

    Kind kind = Kind::DeviceExists;
    Severity severity = Severity::Ok;
    QString cause;
    QString remedy; // empty for findings that are fine
};

// Who reads the remedies: the windows name their menus ("Setup > Port
// Devices…"), the command-line tool its options ("--port"). One program is
// one of them; the command-line tool says so once at start.
enum class RemedyAudience { Window, CommandLine };
void SetRemedyAudience(RemedyAudience audience);
RemedyAudience CurrentRemedyAudience();

// The findings as the window and the command line show them after a
// message: "Likely cause: ..." and "What to do: ..." lines, fine ones left out.
QString FindingsText(const QList<LinkFinding> &findings, int languageIndex);

// True when any finding is a problem.
bool HasProblem(const QList<LinkFinding> &findings);
