/*
 * Checks the KEY=VALUE form of the optional features. FormatOptionAssignments turns a set of entry
 * indexes into one line per setting, and ApplyOptionAssignment parses a single such word back into
 * the index it names, reporting the setting it found or an error text. The tests go through both
 * directions, so a word that is printed can be given back unchanged.
 */
#include "options/OptionKeys.h"
#include "options/OptionalFeatures.h"

#include <gtest/gtest.h>

// The overload has to be in QString's own namespace, where GoogleTest finds it by
// argument-dependent lookup; failures then show the text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {
using namespace OptionSetting;

TEST(OptionKeys, LinesInSettingOrderWithTheirUnits)
{
    // The window's choices for the default image.
    const OptionIndexes indexes = {2, 1, 3, 1, 1, 1, 0, 0, 2, 1, 1, 1};
    // An index is a position in the setting's list, not the value printed: vox-gain counts from 1,
    // so index 2 prints as 3. The roger list begins with "on", so its index 1 is "off", the
    // reverse of battery-save and beep.
    EXPECT_EQ(FormatOptionAssignments(indexes),
              QStringList({"squelch=2", "battery-save=on", "tot=3", "scan-mode=time", "beep=on", "roger=off",
                           "apo=off", "work-mode=vfo", "vox-gain=3", "vox-delay=2",
                           "channel-display=frequency", "vox-inhibit-rx=on"}));
    const OptionIndexes others = {9, 0, 0, 0, 0, 0, 15, 2, 7, 3, 0, 0};
    EXPECT_EQ(FormatOptionAssignments(others),
              QStringList({"squelch=9", "battery-save=off", "tot=off", "scan-mode=carrier", "beep=off",
                           "roger=on", "apo=15", "work-mode=channel", "vox-gain=8", "vox-delay=4",
                           "channel-display=alias", "vox-inhibit-rx=off"}));
}

// Every value of every key selects the entry it names, and is printed back
// as it was given.
TEST(OptionKeys, EveryValueNamesOneEntry)
{
    for (int s = 0; s < Count; ++s) {
        const QStringList names = OptionValueNames(s);
        ASSERT_EQ(names.size(), OptionEntryCount(s)) << s;
        for (int index = 0; index < names.size(); ++index) {
            const QString word = OptionKey(s) + '=' + names[index];
            SCOPED_TRACE(word.toStdString());
            OptionIndexes indexes{};
            // With -1 everywhere, a parse that stores nothing can't pass for one that chose entry
            // 0.
            indexes.fill(-1);
            int setting = -1;
            QString error;
            ASSERT_TRUE(ApplyOptionAssignment(word, indexes, &setting, &error)) << error.toStdString();
            EXPECT_EQ(setting, s);
            EXPECT_EQ(indexes[static_cast<size_t>(s)], index);
            // Formatting needs a real entry for every setting, so the -1 marks are replaced by 0
            // first.
            indexes.fill(0);
            indexes[static_cast<size_t>(s)] = index;
            EXPECT_TRUE(FormatOptionAssignments(indexes).contains(word));
        }
    }
}

TEST(OptionKeys, CaseDoesNotMatter)
{
    OptionIndexes indexes{};
    int setting = -1;
    QString error;
    EXPECT_TRUE(ApplyOptionAssignment("Work-Mode=CHANNEL", indexes, &setting, &error));
    EXPECT_EQ(indexes[WorkMode], 2);
}

TEST(OptionKeys, UnknownWordsNameWhatIsAccepted)
{
    struct Case {
        const char *word;
        const char *message;
    };
    // The word is judged in steps: without an equals sign it isn't an assignment at all, then the
    // key is looked up, then the value. An empty key or value is reported as unknown, with the
    // accepted words listed.
    const Case cases[] = {
        {"volume=3",
         "unknown key \"volume\"; accepted: squelch, battery-save, tot, scan-mode, beep, roger, apo, "
         "work-mode, "
         "vox-gain, vox-delay, channel-display, vox-inhibit-rx"},
        {"tot=8", "unknown value \"8\" for tot; accepted: off|1|2|3|4|5|6|7"},
        {"tot=3m", "unknown value \"3m\" for tot; accepted: off|1|2|3|4|5|6|7"},
        {"vox-gain=0", "unknown value \"0\" for vox-gain; accepted: 1|2|3|4|5|6|7|8"},
        {"roger=", "unknown value \"\" for roger; accepted: on|off"},
        {"squelch", "\"squelch\" is not KEY=VALUE"},
        {"=on",
         "unknown key \"\"; accepted: squelch, battery-save, tot, scan-mode, beep, roger, apo, work-mode, "
         "vox-gain, vox-delay, channel-display, vox-inhibit-rx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        OptionIndexes indexes{};
        // The 5 is a recognisable filling: a rejected word must leave the indexes exactly as they
        // were.
        indexes.fill(5);
        const OptionIndexes before = indexes;
        int setting = -1;
        QString error;
        EXPECT_FALSE(ApplyOptionAssignment(QString::fromUtf8(c.word), indexes, &setting, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_EQ(indexes, before);
    }
}

} // namespace
