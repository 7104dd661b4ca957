/*
 * Compares pairs of memory images and checks what is reported as channel columns, as options and
 * as single bytes. The images grow from the default one by encoding channel texts, storing options
 * or setting bytes directly, and go to CompareImages with the address ranges to look at.
 * DifferenceLines turns the result into lines with fixed keys; the last test covers the rows and
 * the report in two languages. A byte gets a line of its own when no channel or option line fully
 * accounts for it.
 */
#include "imagecompare/DifferenceTexts.h"
#include "imagecompare/ImageCompare.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "options/OptionalFeatures.h"
#include "support/SampleChannels.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QStringList>

#include <functional>
#include <gtest/gtest.h>

// Googletest finds PrintTo by argument-dependent lookup, so it must sit in QString's own
// namespace. The macros open that namespace when Qt is built with one and are empty otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// A programmed channel: every column holds a text of its own.
const ChannelTexts kChannel = ProgrammedChannel();

MemoryImage DefaultImage()
{
    ProgramState state;
    state.BuildDefaultImage();
    return state.RadioImage;
}

// The default image with channels set from texts (English).
MemoryImage WithChannels(const QList<std::pair<int, ChannelTexts>> &channels,
                         MemoryImage image = DefaultImage())
{
    // EncodeChannel works on a ProgramState, so the image passes through a temporary one. Channels
    // not named keep what the given image holds, which lets a test stack changes.
    ProgramState state;
    state.RadioImage = image;
    for (const auto &[n, texts] : channels)
        EncodeChannel(state, n, texts);
    return state.RadioImage;
}

// Loads the options, lets change edit them and stores them back, so options it does not touch keep
// their values. The image is taken by value: the caller's own stays as it was and the result must
// be used.
MemoryImage WithOptions(const std::function<void(OptionIndexes &)> &change,
                        MemoryImage image = DefaultImage())
{
    OptionIndexes choices = LoadOptionalFeatures(image);
    change(choices);
    StoreOptionalFeatures(choices, image);
    return image;
}

QStringList Lines(const MemoryImage &a, const MemoryImage &b,
                  const AddressRanges &ranges = WholeImageRanges())
{
    return DifferenceLines(CompareImages(a, b, ranges, 0));
}

// The value is 0xE90, so kSettings + 5 is address 0xAE95 and kSettings + 10 is 0xAE9A. The second
// settings row starts 0x20 bytes later, at offset 0xEB0.
constexpr int kSettings = MemoryImage::SettingsRow * MemoryImage::Cols; // offset of 0xAE90

// Each case changes one column of channel 7 and expects just that column back. The bytes behind it
// must not appear as byte entries too, since the column line already tells the change.
TEST(ImageCompare, EveryChannelColumnIsListedWithBothTexts)
{
    struct Case {
        int column;
        const char *text;
        const char *line;
    };
    const Case cases[] = {
        {ChannelColumn::Receive, "146.55000", "channel 7: Rx Freq: 145.55000 -> 146.55000"},
        {ChannelColumn::Transmit, "145.55000", "channel 7: Tx Freq: 144.95000 -> 145.55000"},
        {ChannelColumn::Decode, "D025N", "channel 7: Dec.: D023N -> D025N"},
        {ChannelColumn::Encode, "100.0", "channel 7: Enc.: 88.5 -> 100.0"},
        {ChannelColumn::Power, "High", "channel 7: TX Power: Low -> High"},
        {ChannelColumn::Bandwidth, "Wide", "channel 7: W/N: Narrow -> Wide"},
        {ChannelColumn::ScanAdd, "Yes", "channel 7: Scan Add: No -> Yes"},
        {ChannelColumn::BeatShift, "Beat Shift2", "channel 7: Beat Shift: Beat Shift1 -> Beat Shift2"},
        {ChannelColumn::BusyLockout, "Off", "channel 7: BCL: On -> Off"},
        {ChannelColumn::Vox, "Off", "channel 7: VOX: On -> Off"},
        {ChannelColumn::OptionSignalling, "Scramble", "channel 7: OPTION: Compand -> Scramble"},
        {ChannelColumn::Alias, "CH2", "channel 7: Alias: CH1 -> CH2"},
    };
    const MemoryImage first = WithChannels({{7, kChannel}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ChannelTexts changed = kChannel;
        changed[static_cast<size_t>(c.column)] = QString::fromLatin1(c.text);
        const MemoryImage second = WithChannels({{7, changed}});

        const ImageDifferences differences = CompareImages(first, second, WholeImageRanges(), 0);
        ASSERT_EQ(differences.channels.size(), 1);
        EXPECT_EQ(differences.channels[0].channel, 7);
        ASSERT_EQ(differences.channels[0].columns.size(), 1);
        EXPECT_EQ(differences.channels[0].columns[0].column, c.column);
        EXPECT_TRUE(differences.options.isEmpty());
        EXPECT_TRUE(differences.bytes.isEmpty());
        EXPECT_EQ(DifferenceLines(differences), QStringList{QString::fromLatin1(c.line)});
    }
}

// Channel 1 exists only in the second image, 128 only in the first, and 5 in both. An added or
// removed channel gives one line for each of the 12 columns, so 12 + 2 + 12 = 26 lines: indexes 0
// to 11, 12 to 13 and 14 to 25.
TEST(ImageCompare, ChannelsAddedRemovedAndChangedInManyColumns)
{
    ChannelTexts second5 = kChannel;
    second5[ChannelColumn::Power] = QStringLiteral("Mid");
    second5[ChannelColumn::Alias] = QString();
    const MemoryImage first = WithChannels({{5, kChannel}, {128, kChannel}});
    const MemoryImage second = WithChannels({{1, kChannel}, {5, second5}});

    const QStringList lines = Lines(first, second);
    // Stops on a wrong size, since the fixed indexes below could run past the end.
    ASSERT_EQ(lines.size(), 12 + 2 + 12) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "channel 1: Rx Freq: (empty) -> 145.55000");
    EXPECT_EQ(lines[11], "channel 1: Alias: (empty) -> CH1");
    EXPECT_EQ(lines[12], "channel 5: TX Power: Low -> Mid");
    EXPECT_EQ(lines[13], "channel 5: Alias: CH1 -> (empty)");
    EXPECT_EQ(lines[14], "channel 128: Rx Freq: 145.55000 -> (empty)");
    // The count adds up columns, not channels: 26 for three channels.
    EXPECT_EQ(CompareImages(first, second, WholeImageRanges(), 0).count(), 26);
}

TEST(ImageCompare, BitsTheGridDoesNotShowGiveOneLinePerChannel)
{
    const MemoryImage first = WithChannels({{3, kChannel}});
    struct Case {
        const char *what;
        int channel;
        int byte;
        uint8_t flip;
    };
    // Channel 3 is programmed, 4 and 9 are empty. The byte is counted from the start of the
    // 14-byte record, so 13 is its last one.
    const Case cases[] = {
        {"byte 5 bit 5, kept by every store", 3, 5, 0x20},
        {"byte 8 bit 2, kept by every store", 3, 8, 0x04},
        {"byte 9 bit 4 of a record this program did not write", 3, 9, 0x10},
        {"an alias stored on an empty channel", 4, 10, 0x12},
        {"any byte of an empty channel but the first", 9, 13, 0xFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryImage second = first;
        // Exclusive or changes the byte whatever it holds, so the images are sure to differ; 0x20
        // flips bit 5 alone.
        second[ProgramState::ChannelRecordOffset(c.channel) + c.byte] ^= c.flip;
        EXPECT_EQ(
            Lines(first, second),
            QStringList{
                QStringLiteral("channel %1: stored bytes differ, the texts are the same").arg(c.channel)});
        EXPECT_EQ(CompareImages(first, second, WholeImageRanges(), 0).count(), 1);
    }
}

TEST(ImageCompare, OptionsAreListedByKeyAndTheBytesTheyShowAreNot)
{
    using Change = std::function<void(MemoryImage &)>;
    // Turns an option change into an image change that goes through StoreOptionalFeatures. The
    // function is captured by value because the returned lambda is called after store has
    // returned.
    const auto store = [](std::function<void(OptionIndexes &)> change) -> Change {
        return [change](MemoryImage &image) { image = WithOptions(change, image); };
    };
    // Sets 0xAE95 alone, past StoreOptionalFeatures, so a case can hold a level out of range and
    // leave the copies untouched.
    const auto squelchByte = [](uint8_t value) -> Change {
        return [value](MemoryImage &image) { image[kSettings + 5] = value; };
    };
    struct Case {
        const char *what;
        Change first;  // the first image from the default one
        Change second; // the second image from the first one
        QStringList lines;
    };
    const Case cases[] = {
        // The window writes the squelch level to 0xAE95 and 0xAE96 and copies
        // both into the second row: one line says it all.
        {"squelch through the window",
         {},
         store([](OptionIndexes &o) { o[OptionSetting::SquelchLevel] = 5; }),
         {"option squelch: 2 -> 5"}},
        {"three options in two bytes",
         {},
         store([](OptionIndexes &o) {
             // Set in another order than the expected lines, which start with tot: the list has
             // its own order and does not follow the changes.
             o[OptionSetting::RogerTone] = 0;
             o[OptionSetting::VoxInhibitOnReceive] = 0;
             o[OptionSetting::TimeOutTimer] = 0;
         }),
         {"option tot: 3 -> off", "option roger: off -> on", "option vox-inhibit-rx: on -> off"}},
        {"work mode, which has no copy",
         {},
         store([](OptionIndexes &o) { o[OptionSetting::WorkMode] = 2; }),
         {"option work-mode: vfo -> channel"}},
        // Bit 0 of 0xAE9A belongs to no option; the copy then differs as the
        // listed byte does and is listed too.
        {"an option and a bit beside it",
         {},
         [&store](MemoryImage &image) {
             // Scan mode 0 turns 5F into 57, and flipping bit 0 gives 56. Offset 0xEBA is the copy
             // of 0xE9A, 0x20 bytes on, and gets the same flip to stay equal to it.
             store([](OptionIndexes &o) { o[OptionSetting::ScanMode] = 0; })(image);
             image[kSettings + 10] ^= 0x01;
             image[0xEBA] ^= 0x01;
         },
         {"option scan-mode: time -> carrier", "byte 0xAE9A: 5F -> 56", "byte 0xAEBA: 5F -> 56"}},
        // Both stored values show the same fallback: no option line, the byte.
        {"squelch 10 and 12", squelchByte(10), squelchByte(12), {"byte 0xAE95: 0A -> 0C"}},
        // The line shows a fallback, so the stored value is listed as well.
        {"squelch 3 and 12",
         squelchByte(3),
         squelchByte(12),
         {"option squelch: 3 -> 2", "byte 0xAE95: 03 -> 0C"}},
        // Copies that differ otherwise than the byte they copy.
        {"the second settings row alone",
         {},
         [](MemoryImage &image) { image[0xEB5] = 0x07; },
         {"byte 0xAEB5: 02 -> 07"}},
        {"the squelch copy alone",
         {},
         [](MemoryImage &image) { image[kSettings + 6] = 0x04; },
         {"byte 0xAE96: 02 -> 04"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryImage first = DefaultImage();
        // An empty function leaves the first image as the default one; calling it would throw
        // std::bad_function_call.
        if (c.first)
            c.first(first);
        // Copied after the first change, so the images differ by the second change alone. With
        // squelch 10 and 12 the copies are the same in both images and give no line.
        MemoryImage second = first;
        c.second(second);
        EXPECT_EQ(Lines(first, second), c.lines);
    }
}

TEST(ImageCompare, BytesOutsideChannelsAndOptionsAreListedInHex)
{
    const MemoryImage first = WithChannels({{18, kChannel}});
    MemoryImage second = first;
    // Offsets are addresses less 0xA000. The 18 records of 14 bytes end at 0xFB, so 0xFC is the
    // first spare byte, and a change there must not be reported as channel 18.
    second[0x0FC] = 0x00; // the spare bytes after channel 18
    second[0x3D2] = 0xF4; // the model byte
    second[0xEE2] = 0x80; // a tuning value
    second[0xED3] = 0x09; // what a write puts there
    second[0xFFF] = 0x00; // the last byte
    // Expected in address order: 0xAED3 comes before 0xAEE2 although it was set after it.
    const QStringList all = {"byte 0xA0FC: FF -> 00", "byte 0xA3D2: FF -> F4", "byte 0xAED3: FF -> 09",
                             "byte 0xAEE2: FF -> 80", "byte 0xAFFF: FF -> 00"};
    EXPECT_EQ(Lines(first, second), all);
    // None of them is what a read brings back.
    EXPECT_EQ(Lines(first, second, CloneReadRanges()), QStringList());
}

TEST(ImageCompare, OnlyTheRangesAreCompared)
{
    ChannelTexts high = kChannel;
    high[ChannelColumn::Power] = QStringLiteral("High");
    const MemoryImage first = WithChannels({{1, kChannel}, {2, kChannel}});
    MemoryImage second = WithChannels({{1, kChannel}, {2, high}});
    second[0xE95] = 7;
    second[0xE97] = 0;
    struct Case {
        const char *what;
        AddressRanges ranges;
        QStringList lines;
    };
    // Record 2 starts 14 bytes in, at 0xA00E, and its power is in byte 8, at 0xA016. Once the
    // range leaves out the first byte, the same change from Low to High shows as 4C -> 4E.
    const int channel2 = MemoryImage::BaseAddress + ProgramState::ChannelRecordOffset(2);
    // The last case has one range ending at 0x9FFF, just before the image, and one starting at
    // 0xB000, just after it; both must be ignored, not read.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"channel 2's record", {{channel2, ChannelRecordSize}}, {"channel 2: TX Power: Low -> High"}},
        // A record only partly in the ranges is not a channel: its bytes are
        // compared one by one.
        {"channel 2 but its first byte", {{channel2 + 1, ChannelRecordSize - 1}}, {"byte 0xA016: 4C -> 4E"}},
        {"the squelch level", {{0xAE95, 1}}, {"option squelch: 2 -> 7"}},
        {"the byte after it", {{0xAE97, 1}}, {"byte 0xAE97: 4E -> 00"}},
        {"beyond the image", {{0x9000, 0x1000}, {0xB000, 16}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(first, second, c.ranges), c.lines);
    }
}

TEST(ImageCompare, TheSameImagesHaveNoDifference)
{
    const MemoryImage image = WithChannels({{1, kChannel}, {77, kChannel}});
    const ImageDifferences differences = CompareImages(image, image, WholeImageRanges(), 1);
    EXPECT_TRUE(differences.isEmpty());
    EXPECT_EQ(differences.count(), 0);
    EXPECT_TRUE(DifferenceLines(differences).isEmpty());
    // Equal images get a sentence of their own instead of a count of zero.
    EXPECT_EQ(DifferenceSummary(differences, 0), QStringLiteral("The two are the same."));
}

// Builds four differences: a column of channel 2, a bit of channel 3 that the grid does not show,
// an option and a lone byte. They are then checked in languages 0 and 1, as rows and as report
// text.
TEST(ImageCompare, RowsAndTheSavedListFollowTheLanguage)
{
    ChannelTexts changed = kChannel;
    changed[ChannelColumn::Bandwidth] = QStringLiteral("Wide");
    const MemoryImage first = WithChannels({{2, kChannel}, {3, kChannel}});
    MemoryImage second = WithChannels({{2, changed}, {3, kChannel}});
    second[ProgramState::ChannelRecordOffset(3) + 8] ^= 0x04;
    // The second image is passed in as the base; with the default argument the channel changes
    // above would be lost.
    second = WithOptions([](OptionIndexes &o) { o[OptionSetting::VoxInhibitOnReceive] = 0; }, second);
    second[0xEE2] = 0x80;
    // Keeps both images with their captions, and Differences takes the language, so one comparison
    // serves both.
    const Comparison comparison{{TextId::CompareThisImage, QStringLiteral("a.dat"), first},
                                {TextId::CompareRadio, QStringLiteral("COM1 (/dev/ttyUSB0)"), second},
                                WholeImageRanges()};

    const QList<DifferenceRow> english = DifferenceRows(comparison.Differences(0), 0);
    ASSERT_EQ(english.size(), 4);
    EXPECT_EQ(english[0].what, QStringLiteral("Channel 2: W/N"));
    EXPECT_EQ(english[0].first, QStringLiteral("Narrow"));
    EXPECT_EQ(english[0].second, QStringLiteral("Wide"));
    EXPECT_EQ(english[0].channel, 2);
    EXPECT_EQ(english[0].column, ChannelColumn::Bandwidth);
    EXPECT_EQ(english[1].what, QStringLiteral("Channel 3: stored bytes differ, the texts are the same"));
    // This row stands for the whole record, so it has no column of its own and carries Receive
    // instead.
    EXPECT_EQ(english[1].column, ChannelColumn::Receive);
    EXPECT_EQ(english[2].group, DifferenceGroup::Options);
    EXPECT_EQ(english[2].what, QStringLiteral("VOX inhibit on Receive"));
    EXPECT_EQ(english[2].first, QStringLiteral("On"));
    EXPECT_EQ(english[2].second, QStringLiteral("Off"));
    EXPECT_EQ(english[3].what, QStringLiteral("Byte 0xAEE2"));
    // Channels count from 1, so 0 marks a row that belongs to no channel.
    EXPECT_EQ(english[3].channel, 0);

    const QList<DifferenceRow> chinese = DifferenceRows(comparison.Differences(1), 1);
    ASSERT_EQ(chinese.size(), 4);
    EXPECT_EQ(chinese[0].what, QStringLiteral(u"信道 2：宽/窄"));
    EXPECT_EQ(chinese[0].first, LoadText(1, TextId::Narrow));
    EXPECT_EQ(chinese[0].second, LoadText(1, TextId::Wide));
    EXPECT_EQ(chinese[3].what, QStringLiteral(u"字节 0xAEE2"));

    // The total of 4 is the sum of the group counts, 2 + 1 + 1. Channel 3's row has no values to
    // show and ends after its text.
    EXPECT_EQ(DifferenceReport(ComparisonHeadLines(comparison, 0), comparison.Differences(0), 0),
              QStringLiteral("This image: a.dat\n"
                             "Radio: COM1 (/dev/ttyUSB0)\n"
                             "4 differences.\n"
                             "\n"
                             "Channels (2)\n"
                             "  Channel 2: W/N: Narrow -> Wide\n"
                             "  Channel 3: stored bytes differ, the texts are the same\n"
                             "\n"
                             "Optional features (1)\n"
                             "  VOX inhibit on Receive: On -> Off\n"
                             "\n"
                             "Other bytes (1)\n"
                             "  Byte 0xAEE2: FF -> 80\n"));
    // Only the head and the last group are compared here, which covers the captions, the total and
    // the full-width colon and brackets.
    const QString chineseReport =
        DifferenceReport(ComparisonHeadLines(comparison, 1), comparison.Differences(1), 1);
    EXPECT_TRUE(chineseReport.startsWith(
        QStringLiteral(u"当前数据：a.dat\n对讲机：COM1 (/dev/ttyUSB0)\n共 4 处不同。\n")))
        << chineseReport.toStdString();
    EXPECT_TRUE(chineseReport.contains(QStringLiteral(u"\n其他字节（1）\n  字节 0xAEE2：FF -> 80\n")))
        << chineseReport.toStdString();
}

} // namespace
