/*
 * Pins how key presses are sorted into actions by two functions, GridKey for the grid and
 * EditorKey for an open cell editor. Both take the key, its modifiers and the text it produces;
 * the editor's version also needs the current text length and whether there is a selection,
 * because these decide if another digit fits. Both hand back hex digits in upper case, and the
 * tables pair similar keys whose modifiers or editor state lead to different actions.
 */
#include "memorymap/MemoryMapKeys.h"

#include <gtest/gtest.h>

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

TEST(MemoryMapKeys, GridKeysThatStartAnEdit)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        GridKeyAction::Kind kind;
        // Holds 0 where no digit is expected; the loop compares it only for EditWithDigit.
        char digit;
    };
    const Case cases[] = {
        {Qt::Key_Return, kNone, "\r", GridKeyAction::Edit, 0},
        {Qt::Key_Enter, kPad, "\r", GridKeyAction::Edit, 0},
        {Qt::Key_Comma, kPad, ",", GridKeyAction::Edit, 0}, // the keypad's separator
        {Qt::Key_0, kNone, "0", GridKeyAction::EditWithDigit, '0'},
        {Qt::Key_7, kNone, "7", GridKeyAction::EditWithDigit, '7'},
        {Qt::Key_9, kPad, "9", GridKeyAction::EditWithDigit, '9'}, // keypad digit
        {Qt::Key_A, kNone, "a", GridKeyAction::EditWithDigit, 'A'},
        {Qt::Key_F, Qt::ShiftModifier, "F", GridKeyAction::EditWithDigit, 'F'},
        {Qt::Key_Escape, kNone, "\x1b", GridKeyAction::Close, 0},
        {Qt::Key_G, kNone, "g", GridKeyAction::Ignore, 0},
        {Qt::Key_Comma, kNone, ",", GridKeyAction::Ignore, 0}, // not the keypad's
        {Qt::Key_Period, kPad, ".", GridKeyAction::Ignore, 0},
        {Qt::Key_Space, kNone, " ", GridKeyAction::Ignore, 0},
        {Qt::Key_C, Qt::ControlModifier, "\x03", GridKeyAction::Navigate, 0}, // a shortcut, not a digit
        {Qt::Key_Down, kNone, "", GridKeyAction::Navigate, 0},
        {Qt::Key_PageDown, kNone, "", GridKeyAction::Navigate, 0},
        {Qt::Key_Home, kPad, "", GridKeyAction::Navigate, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const GridKeyAction action = GridKey(c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(action.kind, c.kind);
        if (c.kind == GridKeyAction::EditWithDigit) {
            // The key text may be lower case: "a" has to arrive as 'A'.
            EXPECT_EQ(action.digit, QChar(c.digit));
        }
    }
}

TEST(MemoryMapKeys, EditorTakesAtMostTwoHexDigits)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        // Characters already in the editor before the key. With a selection the new digit replaces
        // text, so a length of 2 does not block it.
        int length;
        bool selection;
        EditorKeyAction::Kind kind;
        char character;
    };
    // The paste shortcuts are discarded because a paste passed on to the editor could bring in
    // text that the digit check has not seen. Keys that only move or delete pass, and Return or
    // Enter commits even an empty text.
    const Case cases[] = {
        {Qt::Key_7, kNone, "7", 0, false, EditorKeyAction::Insert, '7'},
        {Qt::Key_B, kNone, "b", 1, false, EditorKeyAction::Insert, 'B'}, // upper case
        {Qt::Key_4, kPad, "4", 1, false, EditorKeyAction::Insert, '4'},
        {Qt::Key_C, kNone, "c", 2, true, EditorKeyAction::Insert, 'C'}, // replaces the selection
        {Qt::Key_C, kNone, "c", 2, false, EditorKeyAction::Discard, 0}, // a third digit
        {Qt::Key_G, kNone, "g", 0, false, EditorKeyAction::Discard, 0},
        {Qt::Key_Space, kNone, " ", 0, false, EditorKeyAction::Discard, 0},
        {Qt::Key_Minus, kNone, "-", 0, false, EditorKeyAction::Discard, 0},
        {Qt::Key_V, Qt::ControlModifier, "\x16", 0, false, EditorKeyAction::Discard, 0}, // paste
        {Qt::Key_Insert, Qt::ShiftModifier, "", 0, false, EditorKeyAction::Discard, 0},  // paste
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", 1, false, EditorKeyAction::Discard, 0},
        {Qt::Key_Backspace, kNone, "\b", 2, true, EditorKeyAction::Pass, 0},
        {Qt::Key_Delete, kNone, "", 2, false, EditorKeyAction::Pass, 0},
        {Qt::Key_Left, Qt::ShiftModifier, "", 2, false, EditorKeyAction::Pass, 0},
        {Qt::Key_Tab, kNone, "\t", 2, false, EditorKeyAction::Pass, 0},
        {Qt::Key_Return, kNone, "\r", 2, false, EditorKeyAction::Commit, 0},
        {Qt::Key_Enter, kPad, "\r", 0, false, EditorKeyAction::Commit, 0},
        {Qt::Key_Escape, kNone, "\x1b", 1, false, EditorKeyAction::Cancel, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " length " << c.length);
        const EditorKeyAction action =
            EditorKey(c.key, c.modifiers, QString::fromLatin1(c.text), c.length, c.selection);
        EXPECT_EQ(action.kind, c.kind);
        // The character carries meaning only for Insert; the other rows hold 0 there.
        if (c.kind == EditorKeyAction::Insert) {
            EXPECT_EQ(action.character, QChar(c.character));
        }
    }
}

} // namespace
