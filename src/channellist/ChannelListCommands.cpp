/*
 * Runs the two channel list commands: choose a file, convert between it and the image, and report
 * the outcome. A cancelled dialog ends either command without a message. Export speaks up only on
 * failure. Import goes through reading, converting and refreshing in that order, and stays silent
 * when it succeeded with nothing to add.
 */
#include "channellist/ChannelListCommands.h"

#include "channellist/ChannelCsvExport.h"
#include "channellist/ChannelCsvImport.h"
#include "files/AtomicWrite.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFileInfo>

namespace {
using Ui = FileCommandUi;
const QString kProductCaption = QStringLiteral("ZQ-P3");

// At most MaxChannelCsvProblems lines and the note that more were left out,
// so that the message box fits the screen.
QString listed(const QStringList &lines, int languageIndex)
{
    // One line over the limit is let through because a refused import's details can be 25 problems
    // plus their own closing note; cutting there would only swap that note for another. From 27
    // lines on, the first 25 and the note are shown.
    if (lines.size() <= MaxChannelCsvProblems + 1)
        return lines.join(QLatin1Char('\n'));
    return (lines.mid(0, MaxChannelCsvProblems)
            + QStringList{LoadText(languageIndex, TextId::CsvMoreProblems)})
        .join(QLatin1Char('\n'));
}
} // namespace

QString ChannelListCommands::CsvFileFilter() { return QStringLiteral("CSV Files (*.csv)"); }

ChannelListCommands::ChannelListCommands(ProgramState &state, FileCommandUi &ui) : state_(state), ui_(ui) { }

void ChannelListCommands::ExportChannels()
{
    // Only the last suffix is replaced: "my.radio.dat" suggests "my.radio.csv".
    const QString preset = QFileInfo(state_.CurrentFileName).completeBaseName() + QStringLiteral(".csv");
    const std::optional<QString> path = ui_.ChooseSaveFile(preset, CsvFileFilter());
    if (!path)
        return;
    const QString error = WriteFileAtomically(*path, ExportChannelCsv(state_.RadioImage));
    if (!error.isEmpty())
        ui_.ShowMessage({error, kProductCaption, Ui::Icon::Exclamation, Ui::Buttons::Ok, Ui::Answer::Ok});
}

void ChannelListCommands::ImportChannels()
{
    const std::optional<QString> path = ui_.ChooseOpenFile(CsvFileFilter());
    if (!path)
        return;
    const ChannelCsvFile file = ReadChannelCsvFile(*path);
    if (!file.errorText.isEmpty()) {
        ui_.ShowMessage(
            {file.errorText, kProductCaption, Ui::Icon::Exclamation, Ui::Buttons::Ok, Ui::Answer::Ok});
        return;
    }
    const ChannelCsvImport result = ImportChannelCsv(state_, file.bytes);
    const int language = state_.LanguageIndex;
    // These are problems after a refusal and warnings after a success, so imported has to be
    // checked before they are worded.
    const QStringList details = ChannelCsvImportDetails(result, language);
    if (!result.imported) {
        ui_.ShowMessage(
            {state_.LoadText(TextId::CsvImportFailed) + QStringLiteral("\n\n") + listed(details, language),
             kProductCaption, Ui::Icon::Critical, Ui::Buttons::Ok, Ui::Answer::Ok});
        return;
    }
    // The grid and title are brought up to date before any message, so the summary appears over
    // the new values. A refused import returned earlier because the image did not change.
    ui_.RefreshChannel();
    ui_.SetTitle(state_.BuildTitle());
    const QStringList notes = ChannelCsvImportNotes(result, language);
    if (details.isEmpty() && notes.isEmpty())
        return;
    // The summary: what was kept, then the values changed on the way in.
    QString text = result.channels == 1 ? state_.LoadText(TextId::CsvChannelImported)
                                        : state_.LoadText(TextId::CsvChannelsImported).arg(result.channels);
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + state_.LoadText(TextId::CsvImportNotes) + QLatin1Char('\n')
            + notes.join(QLatin1Char('\n'));
    // With notes above, a blank line separates the two blocks; without them the changes follow
    // directly under the summary line.
    if (!details.isEmpty())
        text += (notes.isEmpty() ? QStringLiteral("\n") : QStringLiteral("\n\n"))
            + state_.LoadText(TextId::CsvImportChanges) + QStringLiteral("\n\n") + listed(details, language);
    // Changed values call for the exclamation icon; notes alone are plain information.
    ui_.ShowMessage({text, kProductCaption, details.isEmpty() ? Ui::Icon::Information : Ui::Icon::Exclamation,
                     Ui::Buttons::Ok, Ui::Answer::Ok});
}
