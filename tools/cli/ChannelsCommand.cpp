// zqp3-cli channels IN.dat
#include "CliSupport.h"

#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {

// Writes the channels of a data file to standard output as CSV. The image read from the file is
// placed in a ProgramState, DecodeChannel turns it into texts channel by channel, and csvField
// quotes them where needed. A wrong argument count or an unreadable file returns before the header
// is written, so no partial table appears in those cases.
const QString kUsage =
    QStringLiteral("Usage: zqp3-cli channels IN.dat\n"
                   "Prints the 128 channels of the data file IN.dat as CSV: a header line, then\n"
                   "one line per channel with its number and the twelve texts of the channel\n"
                   "grid in English (all twelve empty for an empty channel).\n"
                   "Exit status: 0 done, 1 usage error, 2 IN.dat is not a valid data file,\n"
                   "3 the file could not be read or standard output not written.\n");

// Quotes inside a quoted field are doubled: 5" mast becomes "5"" mast". Spaces at either end also
// force quotes, since some CSV readers trim them.
QString csvField(const QString &text)
{
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

int ChannelsCommand(const QStringList &args)
{
    if (WantsHelp(args)) {
        CliOut() << kUsage << Qt::flush;
        return ExitOk;
    }
    if (args.size() != 1)
        return UsageError(QStringLiteral("channels"), QStringLiteral("expected IN.dat"), kUsage);
    int exitCode = ExitOk;
    const std::optional<MemoryImage> image = ReadDataFileOrReport(args[0], &exitCode);
    if (!image)
        return exitCode;

    ProgramState state;
    // Has to match the 0 given to LoadText for the header, so that the header and the cells are in
    // the same language.
    state.LanguageIndex = 0;
    state.RadioImage = *image;

    QStringList header;
    for (int id : TextId::ChannelGridHeaders)
        header << csvField(LoadText(0, id));
    QTextStream &out = CliOut();
    out << header.join(QLatin1Char(',')) << '\n';
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const ChannelTexts texts = DecodeChannel(state, n);
        QStringList fields{QString::number(n)};
        // Relies on Receive to Alias being consecutive and in the order of ChannelGridHeaders; a
        // column added to only one of them would shift the cells against the header.
        for (int column = ChannelColumn::Receive; column <= ChannelColumn::Alias; ++column)
            fields << csvField(texts[static_cast<size_t>(column)]);
        out << fields.join(QLatin1Char(',')) << '\n';
    }
    out.flush();
    return ExitOk;
}
