/*
 * Collects the texts of a printout from the image and the current file name, without any layout.
 * BuildChannelListPrintout stores the language it used, and PrintoutPageLine reads it back, so
 * page lines match the rest even if the window's language changes in between.
 */
#include "channellist/ChannelListPrintout.h"

#include "model/ChannelCodec.h"
#include "model/ModelCodes.h"
#include "model/ProgramState.h"
#include "options/OptionTexts.h"
#include "options/OptionalFeatures.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFileInfo>

ChannelListPrintout BuildChannelListPrintout(const ProgramState &state)
{
    ChannelListPrintout printout;
    const int language = state.LanguageIndex;
    printout.languageIndex = language;
    printout.fileLine =
        LoadText(language, TextId::PrintoutFile).arg(QFileInfo(state.CurrentFileName).fileName());
    // The model the image holds, as a backup's file name names it.
    const std::optional<int> code = ImageModelCode(state.RadioImage);
    // An image without a model code still gets a model line, with the "not set" text in place of
    // the name.
    printout.modelLine =
        LoadText(language, TextId::PrintoutModel)
            .arg(code ? ModelTextOfCode(state, *code) : LoadText(language, TextId::PrintoutModelNotSet));
    for (int id : TextId::ChannelGridHeaders)
        printout.headers.append(LoadText(language, id));
    // Channel numbers start at 1, and ChannelMax itself is included.
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const ChannelTexts texts =
            DecodeChannelRecord(state.RadioImage.data() + ProgramState::ChannelRecordOffset(n), language);
        // An empty receive text marks an unprogrammed channel. Rows keep their channel number, so
        // with 1 and 3 programmed the list goes from 1 to 3.
        if (texts[ChannelColumn::Receive].isEmpty())
            continue;
        QStringList row{QString::number(n)};
        // Relies on the columns from Receive to Alias being consecutive and in the order of the
        // headers; the number put in front fills the first header's column.
        for (int column = ChannelColumn::Receive; column <= ChannelColumn::Alias; ++column)
            row.append(texts[static_cast<size_t>(column)]);
        printout.rows.append(row);
    }
    printout.featuresTitle = LoadText(language, TextId::OptionalFeaturesName);
    const OptionIndexes chosen = LoadOptionalFeatures(state.RadioImage);
    for (int setting = 0; setting < OptionSetting::Count; ++setting) {
        const int index = chosen[static_cast<size_t>(setting)];
        // An empty entry list is what marks a check box; its index is then read as off (0) or on.
        // For the others, value() gives an empty text when the index is outside the list.
        const QStringList entries = OptionEntries(setting, language);
        // The one check box (VOX inhibit on receive) reads "On" when checked.
        const QString value =
            entries.isEmpty() ? LoadText(language, index ? TextId::On : TextId::Off) : entries.value(index);
        printout.features.append({OptionLabel(setting, language), value});
    }
    return printout;
}

QString PrintoutPageLine(const ChannelListPrintout &printout, int page, int pageCount)
{
    return LoadText(printout.languageIndex, TextId::PrintoutPage).arg(page).arg(pageCount);
}
