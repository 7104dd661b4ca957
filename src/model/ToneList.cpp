#include "model/ToneList.h"

#include "texts/StringTable.h"
#include "texts/StringIds.h"

#include <iterator>

namespace {
constexpr const char *kCtcss[] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

constexpr const char *kDcs[] = {
    "017", "023", "025", "026", "031", "032", "036", "043", "047", "050", "051", "053", "054", "065",
    "071", "072", "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145",
    "152", "155", "156", "162", "165", "172", "174", "205", "212", "223", "225", "226", "243", "244",
    "245", "246", "251", "252", "255", "261", "263", "265", "266", "271", "274", "306", "311", "315",
    "325", "331", "332", "343", "346", "351", "356", "364", "365", "371", "411", "412", "413", "423",
    "431", "432", "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516",
    "523", "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "645", "654", "662",
    "664", "703", "712", "723", "731", "732", "734", "743", "754"};

static_assert(std::size(kCtcss) == ToneCtcssLast - ToneCtcssFirst + 1);
static_assert(std::size(kDcs) == ToneDcsNormalLast - ToneDcsFirst + 1);
static_assert(ToneDcsLast - ToneDcsNormalLast == std::size(kDcs));

// Entries 1 ... 264, which are the same in every language; entry 0 of the
// result is a placeholder filled per call.
const QStringList &fixedEntries()
{
    static const QStringList entries = [] {
        QStringList list;
        list.reserve(ToneCount);
        list.append(QString());
        for (const char *tone : kCtcss)
            list.append(QString::fromLatin1(tone));
        for (const char *code : kDcs)
            list.append(QStringLiteral("D%1N").arg(QLatin1String(code)));
        for (const char *code : kDcs)
            list.append(QStringLiteral("D%1I").arg(QLatin1String(code)));
        return list;
    }();
    return entries;
}
} // namespace

QStringList ToneList(int languageIndex)
{
    QStringList list = fixedEntries();
    list[0] = LoadText(languageIndex, TextId::None);
    return list;
}

QString ToneText(int languageIndex, int index)
{
    if (index <= 0 || index >= ToneCount)
        return LoadText(languageIndex, TextId::None);
    return fixedEntries().at(index);
}

int ToneIndexOf(const QStringList &list, const QString &text)
{
    const qsizetype found = list.indexOf(text);
    return found < 0 ? 0 : static_cast<int>(found);
}

int ToneIndexOfText(int languageIndex, const QString &text)
{
    if (text == LoadText(languageIndex, TextId::None))
        return 0;
    return ToneIndexOf(fixedEntries(), text);
}

bool IsCtcssToneIndex(int index) { return index >= ToneCtcssFirst && index <= ToneCtcssLast; }

bool IsDcsToneIndex(int index) { return index >= ToneDcsFirst && index <= ToneDcsLast; }

uint8_t ToneByteOfIndex(int index)
{
    if (IsCtcssToneIndex(index))
        return static_cast<uint8_t>(index - ToneCtcssFirst);
    if (IsDcsToneIndex(index))
        return static_cast<uint8_t>(index - ToneDcsFirst);
    return 0;
}

int ToneIndexOfCtcssByte(int byte)
{
    return byte >= 0 && byte <= ToneCtcssByteMax ? byte + ToneCtcssFirst : ToneNone;
}

int ToneIndexOfDcsByte(int byte)
{
    return byte >= 0 && byte <= ToneDcsByteMax ? byte + ToneDcsFirst : ToneNone;
}
