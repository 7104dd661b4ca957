// zqp3-cli: the data file and radio link engines on the command line. Each
// command lives in its own <Name>Command.cpp as int <Name>Command(args),
// where args are the words after the command's name.
#include "CliSupport.h"

#include "linkdiagnosis/LinkFinding.h"

#include <QCoreApplication>

#include <cstring>

// One line per command: name, function, arguments, summary. The names hold
// hyphens, so the formatter must leave the table as it stands.
// clang-format off
#define ZQP3_CLI_COMMANDS(COMMAND)                                                                           \
    COMMAND(encode, EncodeCommand, "IMAGE.bin OUT.dat", "a 4096-byte memory image to a data file")           \
    COMMAND(decode, DecodeCommand, "IN.dat IMAGE.bin", "a data file to the 4096-byte memory image")          \
    COMMAND(channels, ChannelsCommand, "IN.dat", "the 128 channels of a data file as CSV")                   \
    COMMAND(export-csv, ExportCsvCommand, "IN.dat OUT.csv", "the programmed channels as a channel list")   \
    COMMAND(import-csv, ImportCsvCommand, "IN.csv BASE.dat OUT.dat", "a channel list into a data file")    \
    COMMAND(options, OptionsCommand, "IN.dat", "the optional features of a data file, KEY=VALUE")            \
    COMMAND(set-options, SetOptionsCommand, "IN.dat OUT.dat KEY=VALUE...", "change optional features")     \
    COMMAND(diff, DiffCommand, "A.dat B.dat | --port DEVICE A.dat", "what differs between two images")     \
    COMMAND(read, ReadCommand, "--port DEVICE [--retries N] OUT.dat", "read the radio into a data file")     \
    COMMAND(write, WriteCommand, "--port DEVICE [--retries N] IN.dat", "write a data file to the radio")     \
    COMMAND(check, CheckCommand, "--port DEVICE... IN.dat", "check radios against a data file")         \
    COMMAND(tune, TuneCommand, "--port DEVICE --item N [...]", "read, adjust and save a tuning value")    \
    COMMAND(ports, PortsCommand, "[DEVICE...]", "the serial devices and whether they can be opened")     \
    COMMAND(doctor, DoctorCommand, "--port DEVICE", "check a serial device and the radio behind it")
// clang-format on

#define ZQP3_DECLARE_COMMAND(name, function, arguments, summary) int function(const QStringList &args);
// Dispatches the first word of the command line to a command's function. The command table is
// expanded twice, here into function declarations and below into kCommands, so a new row brings
// its declaration, its help line and its dispatch together; the function still has to be defined
// in a source file of its own. main() looks the name up in kCommands, passes on the words after
// it, and sends the status that comes back through FinishOutput before it becomes the exit status
// of the process.
ZQP3_CLI_COMMANDS(ZQP3_DECLARE_COMMAND)

namespace {

// One row of the table. ZQP3_COMMAND_ENTRY fills the members by position, so their order must
// match the macro; arguments and summary have the same type, and the compiler would not notice if
// they were swapped.
struct Command {
    const char *name;
    int (*run)(const QStringList &args);
    const char *arguments;
    const char *summary;
};

// #name turns the bare word into the string that the user types. Spaces between its tokens would
// be kept: "set - options" in the table would become a name that the word set-options no longer
// matches.
#define ZQP3_COMMAND_ENTRY(name, function, arguments, summary) {#name, function, arguments, summary},
const Command kCommands[] = {ZQP3_CLI_COMMANDS(ZQP3_COMMAND_ENTRY)};

// Builds the general help from kCommands, so the list cannot fall behind the commands that can
// really be run. The exit statuses are plain text and have to be kept in step by hand.
QString toolUsage()
{
    QString text = QStringLiteral("Usage: zqp3-cli COMMAND [ARGUMENTS...]\n"
                                  "       zqp3-cli COMMAND --help\n\nCommands:\n");
    // A negative width pads on the right, so "diff" fills 12 columns and the summaries line up; a
    // longer text is not cut but pushes its own line out. The arg() calls work one after the
    // other, so a table text must not contain a mark such as %3, which a later call would fill in.
    for (const Command &command : kCommands)
        text += QStringLiteral("  %1 %2 %3\n")
                    .arg(QLatin1String(command.name), -12)
                    .arg(QLatin1String(command.arguments), -36)
                    .arg(QLatin1String(command.summary));
    text += QStringLiteral("\nExit status: 0 done, 1 usage error, 2 the input is not a valid data file\n"
                           "(or channel list), 3 any other error (file access, serial port, radio link);\n"
                           "doctor: 0 the radio answered, 1 it did not; diff and check: 0 the same,\n"
                           "1 they differ, 2 and 3 as above, 4 usage error; write: 130 stopped by SIGINT.\n"
                           "Any command whose standard output cannot be written exits 3 (\"stdout:\n"
                           "REASON\" on stderr). write, read, check and diff take --json: one JSON\n"
                           "document on standard output instead of the text lines.\n");
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's data folder (the programming log) is the one the window uses.
    QCoreApplication::setApplicationName(QStringLiteral("ZQ-P3"));
    SetRemedyAudience(RemedyAudience::CommandLine); // "--port", not the window's menus
    // Drops the program's own name, so the command's name is the first word left.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return UsageError(QString(), QStringLiteral("a command is needed"), toolUsage());
    const QString name = args.takeFirst();
    // Only the first word is tested here. In "zqp3-cli tune --help" the option stays in args and
    // the command prints its own help.
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        CliOut() << toolUsage();
        return FinishOutput(ExitOk);
    }
    // The name must match exactly, including case: "Read" finds no row and ends in the usage error
    // below. FinishOutput runs after the command, when all its output has been produced, so that a
    // failed stdout can still change the exit status.
    for (const Command &command : kCommands) {
        if (name == QLatin1String(command.name))
            return FinishOutput(command.run(args));
    }
    return UsageError(name, QStringLiteral("no such command"), toolUsage());
}
