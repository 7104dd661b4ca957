#pragma once

#include <QChar>
#include <QString>
#include <Qt>

// What the memory map does with a key pressed while the grid has the focus.
struct GridKeyAction {
    enum Kind {
        Navigate,      // the grid's own movement keys (arrows, pages, Home, End, Tab)
        Edit,          // Enter or the keypad separator: edit the current cell
        EditWithDigit, // a hexadecimal digit: edit the current cell, starting with `digit`
        Close,         // Escape: the Cancel button
        Ignore,        // any other key, typed characters included
    };
    Kind kind = Ignore;
    QChar digit; // upper case, with EditWithDigit
};

GridKeyAction GridKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);

// What the cell editor does with a key. It holds at most two hexadecimal
// digits: a digit (lower case becomes upper case) goes in while the editor
// holds fewer than two characters or part of its text is selected. Backspace
// and the keys that only move the caret or delete (Delete, arrows, Home, End)
// and Tab keep their usual meaning; every other key is discarded, shortcuts
// such as paste included, so the editor never holds anything but digits.
struct EditorKeyAction {
    enum Kind {
        Insert, // insert `character` in place of the selection
        Pass,   // let the text box handle the key
        Commit, // Enter
        Cancel, // Escape
        Discard,
    };
    Kind kind = Discard;
    QChar character; // upper case, with Insert
};

EditorKeyAction EditorKey(int key, Qt::KeyboardModifiers modifiers, const QString &text, int length,
                          bool hasSelection);
