/*
 * Checks the tone list that the grid texts and the stored tone bytes are both converted through.
 * Entry 0 means no tone, entries 1 to 50 are CTCSS frequencies, 51 to 157 are DCS codes ending in
 * N, and 158 to 264 the same 107 codes ending in I. Text is turned into an index by exact match,
 * and an index into a byte that counts from zero within its kind.
 */
#include "model/ToneList.h"
#include "texts/StringTable.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(ToneList, EntriesAtTheBoundaries)
{
    const QStringList list = ToneList(0);
    ASSERT_EQ(list.size(), ToneCount);
    EXPECT_EQ(ToneCount, 265);
    EXPECT_EQ(list[0], LoadText(0, 1137));
    EXPECT_EQ(list[0], "None");
    EXPECT_EQ(list[1], "67.0");
    EXPECT_EQ(list[9], "88.5");
    EXPECT_EQ(list[50], "254.1");
    EXPECT_EQ(list[51], "D017N");
    EXPECT_EQ(list[52], "D023N");
    EXPECT_EQ(list[60], "D050N");
    EXPECT_EQ(list[157], "D754N");
    EXPECT_EQ(list[158], "D017I");
    EXPECT_EQ(list[159], "D023I");
    EXPECT_EQ(list[264], "D754I");
    // Every entry is distinct, so an index found by text is the entry's own.
    EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), ToneCount);
}

TEST(ToneList, TextToIndexFindsEveryEntryAndNothingElse)
{
    for (int language : {0, 1}) {
        const QStringList list = ToneList(language);
        for (int i = 0; i < ToneCount; ++i) {
            ASSERT_EQ(ToneIndexOf(list, list[i]), i) << list[i].toStdString();
            ASSERT_EQ(ToneIndexOfText(language, list[i]), i) << list[i].toStdString();
            ASSERT_EQ(ToneText(language, i), list[i]);
        }
    }
    // Case, spaces and trailing zeros all count in the match. An unknown text gives 0, the same
    // answer as "None", so a caller can't tell the two apart by the index.
    const QStringList list = ToneList(0);
    for (const char *unknown : {"d023n", "D023n", "d023N", "D023", "67", "67.00", " 67.0", "", "D999N"})
        EXPECT_EQ(ToneIndexOf(list, QString::fromLatin1(unknown)), 0) << unknown;
}

TEST(ToneList, OnlyEntryZeroFollowsTheLanguage)
{
    const QStringList english = ToneList(0);
    const QStringList chinese = ToneList(1);
    ASSERT_EQ(chinese.size(), ToneCount);
    EXPECT_EQ(chinese[0], LoadText(1, 1137));
    EXPECT_EQ(chinese[0], QString::fromUtf8("无"));
    EXPECT_NE(chinese[0], english[0]);
    EXPECT_EQ(chinese.mid(1), english.mid(1));
    // The English word isn't in the Chinese list; it still gives 0 because unknown texts do.
    EXPECT_EQ(ToneIndexOf(chinese, "None"), 0);
    EXPECT_EQ(ToneIndexOfText(1, "None"), 0);
}

TEST(ToneList, StoredBytes)
{
    struct Case {
        int index;
        int byte;
    };
    // A CTCSS byte is the index less 1, a DCS byte the index less 51, so 264 is stored as 213.
    // Indexes 0, 1 and 51 share byte 0: the byte alone doesn't tell the kind, which is why there
    // are two functions for the way back.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{50, 49}, Case{51, 0}, Case{52, 1}, Case{157, 106},
                         Case{158, 107}, Case{159, 108}, Case{264, 213}}) {
        EXPECT_EQ(ToneByteOfIndex(c.index), c.byte) << "index " << c.index;
    }
    for (int i = ToneCtcssFirst; i <= ToneCtcssLast; ++i)
        EXPECT_EQ(ToneIndexOfCtcssByte(ToneByteOfIndex(i)), i);
    for (int i = ToneDcsFirst; i <= ToneDcsLast; ++i)
        EXPECT_EQ(ToneIndexOfDcsByte(ToneByteOfIndex(i)), i);
    // Bytes this system never writes read as no tone.
    for (int b : {50, 51, 200, 255})
        EXPECT_EQ(ToneIndexOfCtcssByte(b), 0) << b;
    // 213 is the last DCS byte, so 214 is the first one without an entry.
    for (int b : {214, 215, 255})
        EXPECT_EQ(ToneIndexOfDcsByte(b), 0) << b;
}
