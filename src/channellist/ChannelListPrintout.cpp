#include "channellist/ChannelListPrintout.h"

#include "model/ChannelCodec.h"
#include "model/ModelCodes.h"
#include "model/ProgramState.h"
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
    printout.modelLine = LoadText(language, TextId::PrintoutModel).arg(ModelText(state));
    for (int id : TextId::ChannelGridHeaders)
        printout.headers.append(LoadText(language, id));
    for (int n = 1; n <= ProgramState::ChannelMax; ++n) {
        const ChannelTexts texts =
            DecodeChannelRecord(state.RadioImage.data() + ProgramState::ChannelRecordOffset(n), language);
        if (texts[ChannelColumn::Receive].isEmpty())
            continue;
        QStringList row{QString::number(n)};
        for (int column = ChannelColumn::Receive; column <= ChannelColumn::Alias; ++column)
            row.append(texts[static_cast<size_t>(column)]);
        printout.rows.append(row);
    }
    printout.featuresTitle = LoadText(language, TextId::OptionalFeaturesName);
    return printout;
}

QString PrintoutPageLine(const ChannelListPrintout &printout, int page, int pageCount)
{
    return LoadText(printout.languageIndex, TextId::PrintoutPage).arg(page).arg(pageCount);
}
