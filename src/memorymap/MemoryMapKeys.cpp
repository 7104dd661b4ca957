/*
 * Decides what a key press means in the memory map, in one function for the grid and one for the
 * cell editor. Neither keeps state or acts on the key; each runs through its tests in a fixed
 * order and returns an action, with the digit to use where there is one.
 */
#include "memorymap/MemoryMapKeys.h"

namespace {
// Shift and the keypad flag are left out because they must not stop a key from counting as a
// digit, while Ctrl+A must not start an edit with "A".
constexpr Qt::KeyboardModifiers kShortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool IsHexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
} // namespace

GridKeyAction GridKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (IsEnter(key))
        return {GridKeyAction::Edit, {}};
    // The keypad's separator key (the comma of some keypads).
    if (key == Qt::Key_Comma && modifiers.testFlag(Qt::KeypadModifier))
        return {GridKeyAction::Edit, {}};
    if (key == Qt::Key_Escape)
        return {GridKeyAction::Close, {}};
    if (!(modifiers & kShortcutModifiers)) {
        // By the key, not the character: Shift+A and the keypad's digits count
        // as their digit.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return {GridKeyAction::EditWithDigit, QChar(u'0' + (key - Qt::Key_0))};
        if (key >= Qt::Key_A && key <= Qt::Key_F)
            return {GridKeyAction::EditWithDigit, QChar(u'A' + (key - Qt::Key_A))};
    }
    // Typed characters never reach the grid's own keyboard search.
    if (!text.isEmpty() && text.at(0).isPrint())
        return {GridKeyAction::Ignore, {}};
    return {GridKeyAction::Navigate, {}};
}

EditorKeyAction EditorKey(int key, Qt::KeyboardModifiers modifiers, const QString &text, int length,
                          bool hasSelection)
{
    if (IsEnter(key))
        return {EditorKeyAction::Commit, {}};
    if (key == Qt::Key_Escape)
        return {EditorKeyAction::Cancel, {}};
    // Tested after Enter and Escape, which therefore work with any modifier, and before the
    // editing keys, so Ctrl+Left is discarded too.
    if (modifiers & kShortcutModifiers)
        return {EditorKeyAction::Discard, {}};
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return {EditorKeyAction::Pass, {}};
    default: break;
    }
    if (text.size() == 1 && IsHexDigit(text.at(0))) {
        // With "3F" in the editor and nothing selected, another digit falls through to Discard;
        // with a selection it replaces at least one character, so the length stays within two.
        if (length < 2 || hasSelection)
            return {EditorKeyAction::Insert, text.at(0).toUpper()};
    }
    return {EditorKeyAction::Discard, {}};
}
