#pragma once

class QFocusEvent;

// A list opening its popup, a message box or another window taking the
// activation: the focus left the editor or field without the user leaving it.
bool IsFocusLossOfTheWindow(const QFocusEvent *event);
