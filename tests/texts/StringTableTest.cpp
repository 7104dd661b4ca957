/*
 * Checks the table of interface texts through LoadText, which takes a language index and an
 * English id. Index 1 selects the row 1000 above the given id, and other indexes read the id's own
 * row, so a Chinese row can also be fetched directly by its own number under index 0. One group of
 * tests compares exact characters against the samples, another walks the listed ids and the
 * table's own id list to find rows without a partner. The last test goes through ProgramState,
 * which supplies the language from its LanguageIndex.
 */
#include "model/ProgramState.h"
#include "texts/StringTable.h"

#include <QSet>
#include <climits>
#include <iterator>
#include <gtest/gtest.h>

namespace {

struct TextCase {
    int id;
    const char16_t *english;
    const char16_t *chinese;
};

// Menu captions with access keys, a trailing space (1336), full-width
// punctuation, the two different Chinese "&Close" texts (1135, 1348) and every
// message box text.
const TextCase kSample[] = {
    {1001, u"&File", u"文件(&F)"},
    {1005, u"Save &As", u"另存为(&A)"},
    {1007, u"Print Pre&view", u"打印预览(&V)"},
    {1008, u"E&xit", u"退出(&X)"},
    {1012, u"&Channel Information", u"信道信息(&C)"},
    {1016, u"&DTMF", u"DTMF(双音多频)(&D)"},
    {1017, u"&FleetSync", u"FleetSync(队列同步)(&F)"},
    {1021, u"&Read from Radio", u"从对讲机读取数据(&R)"},
    {1029, u"&Language Setup", u"语言设置(&L)"},
    {1043, u"&About...", u"关于...(&A)"},
    {1044, u"&BatchEdit", u"批量编辑信道(&B)"},
    {1100, u"Channel Information", u"信道信息"},
    {1120, u"CH.", u"信道"},
    {1128, u"W/N", u"宽/窄"},
    {1135, u"&Close", u"关闭(&C)"},
    {1156, u"&OK", u"确定(&O)"},
    {1171, u"VOX", u"VOX(声控发射)"},
    {1174, u"VOX Delay Time[s]", u"VOX延迟时间[秒]"},
    {1336, u"Version ", u"版本"},
    {1319, u"Incorrect File Type.", u"文件类型不正确。"},
    {1320, u"File has been modified, save it now?", u"文件已被修改，是否保存？"},
    {1331, u"Check Connection. Retry or Cancel?", u"检测连接。重试或取消？"},
    {1337, u"Released", u"发布于"},
    {1348, u"&Close", u"退出(&C)"},
    {1382, u"VOX", u"声控"},
    {1390, u"APO(m)", u"自动关机(分)"},
    {1399, u"Mid", u"中"},
    {1408, u"&Run", u"运行(&R)"},
    {10000, u"Datas will be Cleared,continue?", u"数据将被清除，继续？"},
    {10001, u"Datas have been modified!Save?", u"数据已被修改，保存吗？"},
    {10002, u"Reading error, please read again!", u"读频出错，请重新读频！"},
    {10003, u"Writing error, please write again!", u"写频出错，请重新写频！"},
    {10004, u"The Model Type is not fix,Continue？", u"机型不匹配，继续？"},
    {10005, u"No Response,please check connection and power!", u"无响应，请检查联线和电源！"},
    {10006, u"Channel must be selected from the programmed Channels.", u"信道必须从已编程的信道里选择"},
    {10007, u"Length not matched will auto Zero!", u"长度不符将自动补零!"},
    {10008, u"Wait a moment...", u"请等待..."},
};

// Every English id that the shipped table lists with both texts.
const int kListedEnglishIds[] = {
    1001,  1002,  1003,  1004,  1005,  1006,  1007,  1008,  1009,  1010, 1011, 1012, 1013, 1014, 1015, 1016,
    1017,  1018,  1019,  1020,  1021,  1022,  1023,  1024,  1025,  1026, 1027, 1028, 1029, 1030, 1031, 1032,
    1033,  1034,  1035,  1036,  1037,  1038,  1039,  1040,  1041,  1042, 1043, 1044, 1045, 1100, 1112, 1113,
    1114,  1115,  1116,  1117,  1118,  1120,  1121,  1122,  1123,  1124, 1125, 1127, 1128, 1129, 1131, 1132,
    1135,  1137,  1145,  1146,  1147,  1148,  1149,  1150,  1151,  1152, 1156, 1157, 1161, 1164, 1165, 1171,
    1173,  1174,  1177,  1178,  1181,  1182,  1195,  1244,  1245,  1246, 1247, 1262, 1263, 1268, 1269, 1271,
    1319,  1320,  1321,  1322,  1328,  1329,  1330,  1331,  1332,  1333, 1335, 1336, 1337, 1346, 1347, 1348,
    1351,  1352,  1353,  1354,  1355,  1356,  1357,  1358,  1359,  1360, 1361, 1362, 1363, 1364, 1365, 1366,
    1367,  1368,  1369,  1370,  1371,  1382,  1383,  1384,  1385,  1386, 1387, 1388, 1389, 1390, 1391, 1392,
    1393,  1394,  1395,  1396,  1397,  1398,  1399,  1400,  1401,  1402, 1403, 1404, 1405, 1406, 1407, 1408,
    10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008,
};

// Rows that exist in English only.
bool IsEnglishOnly(int id) { return id >= 1900 && id <= 1913; }

// Reads up to the terminating zero, so a sample text cannot contain one itself.
QString Text(const char16_t *text) { return QString::fromUtf16(text); }

// Both columns are asked for with the same English id. The Chinese row's own number never appears
// in the samples.
TEST(StringTable, SampleRowsInBothLanguages)
{
    for (const TextCase &c : kSample) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoadText(0, c.id), Text(c.english));
        EXPECT_EQ(LoadText(1, c.id), Text(c.chinese));
    }
}

TEST(StringTable, MessageIdsMoveByOneThousandNotTenTimes)
{
    // The offset is the same for menu texts and messages: 10000 leads to 11000 and 1319 to 2319.
    // Asking for those row numbers under index 0 returns the Chinese text, which shows where the
    // rows really are.
    EXPECT_EQ(LoadText(1, 10000), QStringLiteral(u"数据将被清除，继续？"));
    EXPECT_EQ(LoadText(0, 11000), LoadText(1, 10000));
    EXPECT_EQ(LoadText(0, 2319), QStringLiteral(u"文件类型不正确。"));
}

TEST(StringTable, ExactCharactersArePreserved)
{
    EXPECT_TRUE(LoadText(0, 1336).endsWith(u' '));
    // Seven letters and the trailing space. A table that trims its texts would give 7.
    EXPECT_EQ(LoadText(0, 1336).size(), 8);
    EXPECT_EQ(LoadText(0, 10004).back(), QChar(0xFF1F)); // full-width question mark
    EXPECT_EQ(LoadText(1, 10007).back(), QChar(u'!'));   // ASCII, unlike its neighbours
    EXPECT_EQ(LoadText(0, 10001), QStringLiteral("Datas have been modified!Save?"));
}

TEST(StringTable, RightsNoticeHasBothLinesInBothLanguages)
{
    for (int language : {0, 1}) {
        EXPECT_FALSE(LoadText(language, 1338).isEmpty());
        EXPECT_FALSE(LoadText(language, 1339).isEmpty());
    }
    // Only the first line has to differ between the languages. The second is merely required to
    // exist in both.
    EXPECT_NE(LoadText(0, 1338), LoadText(1, 1338));
}

TEST(StringTable, LanguageOutsideEnglishAndChineseFallsBackToEnglish)
{
    // Covers the values next to the valid pair, a negative one and both ends of int. Each must
    // give the English text, not an empty string and not a row at some multiple of the offset.
    for (int language : {2, 3, 15, 255, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(LoadText(language, 1319), QStringLiteral("Incorrect File Type."));
        EXPECT_EQ(LoadText(language, 10000), QStringLiteral("Datas will be Cleared,continue?"));
        EXPECT_EQ(LoadText(language, 1001), QStringLiteral("&File"));
    }
}

TEST(StringTable, IdsWithoutRowGiveEmptyText)
{
    for (int language : {0, 1, 7}) {
        SCOPED_TRACE(language);
        // The ids lie just outside the used ranges (1000, 1046, 9999, 10009) or in gaps between
        // them. INT_MAX matters most under language 1, where adding 1000 would not fit into an
        // int.
        for (int id : {0, 999, 1000, 1046, 1101, 1515, 9999, 10009, 12000, INT_MAX, INT_MIN, -1001})
            EXPECT_TRUE(LoadText(language, id).isEmpty()) << id;
    }
    // 11000 is itself a Chinese row, but under language 1 the offset is added again, and 12000 has
    // no row.
    EXPECT_TRUE(LoadText(1, 11000).isEmpty()); // a Chinese id given as if it were English
}

TEST(StringTable, EveryListedIdHasTextInBothLanguages)
{
    for (int id : kListedEnglishIds) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(LoadText(0, id).isEmpty());
        EXPECT_FALSE(LoadText(1, id).isEmpty());
        // Catches a Chinese row that merely repeats the English text, which the two checks for
        // emptiness would let through.
        EXPECT_NE(LoadText(0, id), LoadText(1, id));
    }
}

TEST(StringTable, EveryRowHasItsPartnerInTheOtherLanguage)
{
    const QList<int> ids = StringTableIds();
    // The set drops duplicate ids, so the size check below counts distinct rows and a repeated row
    // cannot stand in for a missing one.
    const QSet<int> held(ids.cbegin(), ids.cend());
    ASSERT_GE(held.size(), 2 * int(std::size(kListedEnglishIds)));
    for (int id : ids) {
        SCOPED_TRACE(id);
        // Ids below 2000 and from 10000 to 10999 are English, the rest Chinese. So 1319 looks for
        // 2319, and 11008 looks for 10008.
        const bool english = id < 2000 || (id >= 10000 && id < 11000);
        if (english && IsEnglishOnly(id))
            continue;
        EXPECT_TRUE(held.contains(english ? id + 1000 : id - 1000));
        // The id is a row number here, not always an English id, so it is read under index 0,
        // which adds no offset.
        EXPECT_FALSE(LoadText(0, id).isEmpty());
    }
}

TEST(StringTable, ProgramStateFollowsTheCurrentLanguage)
{
    // The same object is asked three times, so a text remembered from before a language change
    // would show up, on the way to Chinese or on the way back.
    ProgramState state;
    EXPECT_EQ(state.LoadText(1003), QStringLiteral("&Open"));
    state.LanguageIndex = 1;
    EXPECT_EQ(state.LoadText(1003), QStringLiteral(u"打开(&O)"));
    state.LanguageIndex = 0;
    EXPECT_EQ(state.LoadText(1003), QStringLiteral("&Open"));
}

} // namespace
