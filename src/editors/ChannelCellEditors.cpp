/*
 * Lays a text box or one of three drop-down lists over a grid cell and writes what the user enters
 * into the sheet. Open places and fills the editor, and open_ then says which one is active until
 * a commit, Cancel or Discard sets it back to None. Commits come from Enter, from focus moving
 * elsewhere, from scrolling or from opening another cell. These ways out clear open_ before they
 * move the focus or hide the editor, because either can send a FocusOut that calls the commit
 * again. A commit that changes the sheet emits RowEdited, and Enter can then emit MoveOn.
 */
#include "editors/ChannelCellEditors.h"

#include "channels/CellCharacters.h"
#include "channels/ChannelChoices.h"
#include "channels/ChannelSheet.h"
#include "channels/FrequencyEntry.h"
#include "editors/ChannelGrid.h"
#include "editors/FocusLoss.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
using namespace ChannelColumn;

constexpr int kToneCombo = 0;
constexpr int kTwoChoiceCombo = 1;
constexpr int kThreeChoiceCombo = 2;

} // namespace

// The panel owns this object and the editors, so they go when it does. The state, sheet and grid
// are only referenced and must outlive any use of them here.
ChannelCellEditors::ChannelCellEditors(ProgramState &state, ChannelSheet &sheet, ChannelGrid &grid,
                                       QWidget &panel, int edge)
    : QObject(&panel), state_(state), sheet_(sheet), grid_(grid), panel_(panel), edge_(edge)
{
    txtChannel = new QLineEdit(&panel_);
    txtChannel->setObjectName(QStringLiteral("txtChannel"));
    txtChannel->setFrame(false);
    txtChannel->setAlignment(Qt::AlignCenter);
    txtChannel->setContextMenuPolicy(Qt::NoContextMenu); // no paste around the key filter
    txtChannel->setAcceptDrops(false);
    // An input method delivers composed text without key presses, so it would get past the key
    // filter just as dropped text would.
    txtChannel->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtChannel->hide();
    txtChannel->installEventFilter(this);

    for (int i = 0; i < 3; ++i) {
        auto *combo = new QComboBox(&panel_);
        combo->setObjectName(QStringLiteral("CboChannel%1").arg(i));
        combo->hide();
        combo->installEventFilter(this);
        CboChannel[static_cast<size_t>(i)] = combo;
    }
    CboChannel[kToneCombo]->addItems(ToneList(state_.LanguageIndex));
    // Placeholder entries: Open renames them with setItemText, which needs the items to exist, so
    // their number has to match the number of choices.
    CboChannel[kTwoChoiceCombo]->addItems({QStringLiteral("0"), QStringLiteral("1")});
    CboChannel[kThreeChoiceCombo]->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});

    // An editor always covers the cell it edits. Rather than following its
    // cell as the grid scrolls (and hiding while the cell is out of view),
    // the open editor is committed and hidden as soon as the grid scrolls,
    // whatever scrolls it (wheel, scroll bar, keys, a resize): the new
    // position is painted without it, and the value goes into its own cell.
    for (QScrollBar *bar : {grid_.verticalScrollBar(), grid_.horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (IsOpen())
                CommitOpen(false);
        });
    }
}

void ChannelCellEditors::SetFont(const QFont &font) { pendingFont_ = font; }

void ChannelCellEditors::ApplyPendingFont()
{
    if (!pendingFont_)
        return;
    txtChannel->setFont(*pendingFont_);
    for (QComboBox *combo : CboChannel)
        combo->setFont(*pendingFont_);
    pendingFont_.reset();
}

void ChannelCellEditors::Open(int row, int col)
{
    if (row < 1 || row > ProgramState::ChannelMax || col < 1 || col >= ChannelSheet::Cols)
        return;
    // One editor at a time: one still open (its window lost the activation,
    // so a click elsewhere took no focus from it) is committed first.
    CommitOpen(false);
    ApplyPendingFont();
    // The model counts from 0 and the sheet from 1, so cell (1, 1) is index (0, 0). Scrolling
    // comes before the cell's rectangle is read, because it can move the cell.
    grid_.scrollTo(grid_.model()->index(row - 1, col - 1));
    editRow_ = row;
    editCol_ = col;
    const QString cell = sheet_.TextMatrix(row, col);

    if (col == Receive || col == Transmit || col == Alias) {
        const QRect rect = grid_.CellRect(row, col).translated(grid_.pos());
        txtChannel->setGeometry(rect.left(), rect.top(), rect.width() - edge_, rect.height() - edge_);
        // Nine characters hold a full frequency such as 446.00625. The limit is set before the
        // text because setText cuts to the limit in force, which may still be the alias's 5.
        txtChannel->setMaxLength(col == Alias ? 5 : 9);
        txtChannel->setText(cell);
        txtChannel->selectAll();
        remembered_ = cell;
        open_ = Editor::Text;
        txtChannel->show();
        txtChannel->raise();
        txtChannel->setFocus(Qt::OtherFocusReason);
        return;
    }

    remembered_ = cell;
    QComboBox *combo = nullptr;
    if (col == Decode || col == Encode) {
        combo = CboChannel[kToneCombo];
        PlaceCombo(combo);
        if (cell.isEmpty())
            return;
        // The list was filled once, in the constructor, so its first entry is put into the current
        // language here, before the search for the cell's text.
        combo->setItemText(0, state_.LoadText(TextId::None));
        const int at = combo->findText(cell, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0)
            combo->setCurrentIndex(at);
        open_ = Editor::Tone;
    } else {
        const QStringList choices = ChannelChoices(state_, col);
        const bool three = choices.size() == 3;
        combo = CboChannel[three ? kThreeChoiceCombo : kTwoChoiceCombo];
        PlaceCombo(combo);
        for (int i = 0; i < choices.size(); ++i)
            combo->setItemText(i, choices.at(i));
        if (three) {
            const int at = choices.indexOf(cell);
            if (at >= 0)
                combo->setCurrentIndex(at);
        } else {
            // With two choices, a cell text that differs from the first one selects the second.
            combo->setCurrentIndex(cell == choices.at(0) ? 0 : 1);
        }
        open_ = three ? Editor::ThreeChoice : Editor::TwoChoice;
    }
    combo->show();
    combo->raise();
    combo->setFocus(Qt::OtherFocusReason);
}

// Open has already remembered the cell's old text, so Escape brings that back. setText bypasses
// the key filter, so the caller has to check the character first. If a list opens instead, the
// character is dropped.
void ChannelCellEditors::OpenTyped(int row, int col, QChar typed)
{
    Open(row, col);
    if (open_ == Editor::Text) {
        txtChannel->setText(QString(typed.toUpper()));
        txtChannel->setCursorPosition(1);
    }
}

void ChannelCellEditors::Commit() { CommitOpen(true); }

// With no editor open this reaches CommitCombo, which finds no list and returns. With focusGrid
// false the focus moves only if the closing editor holds it.
void ChannelCellEditors::CommitOpen(bool focusGrid)
{
    if (open_ == Editor::Text)
        CommitTextEditor(focusGrid);
    else
        CommitCombo(focusGrid);
}

void ChannelCellEditors::Discard()
{
    if (open_ == Editor::None)
        return;
    open_ = Editor::None;
    txtChannel->hide();
    for (QComboBox *combo : CboChannel)
        combo->hide();
}

QComboBox *ChannelCellEditors::OpenCombo() const
{
    switch (open_) {
    case Editor::Tone: return CboChannel[kToneCombo];
    case Editor::TwoChoice: return CboChannel[kTwoChoiceCombo];
    case Editor::ThreeChoice: return CboChannel[kThreeChoiceCombo];
    default: return nullptr;
    }
}

// Uses editRow_ and editCol_, so Open sets them first. The right edge stays on the cell's while
// left, top and bottom stick out by edge_: with edge_ 1, a cell at x 100, width 60, gives a list
// at x 99, width 61.
void ChannelCellEditors::PlaceCombo(QComboBox *combo)
{
    const QRect rect = grid_.CellRect(editRow_, editCol_).translated(grid_.pos());
    combo->setGeometry(rect.left() - edge_, rect.top() - edge_, rect.width() + edge_,
                       rect.height() + 2 * edge_);
}

void ChannelCellEditors::CommitTextEditor(bool focusGrid)
{
    if (open_ != Editor::Text)
        return;
    open_ = Editor::None;
    // An editor that still has the focus hands it to the grid before hiding, or Qt would pick the
    // next widget itself. After a click elsewhere the focus is already gone, so the clicked widget
    // keeps it.
    if (focusGrid || txtChannel->hasFocus())
        grid_.setFocus(Qt::OtherFocusReason);
    txtChannel->hide();
    QString text = txtChannel->text();

    // An emptied box skips the check and is committed as empty text. Otherwise the text the check
    // returns is stored, and the warning doesn't stop the commit.
    if (!text.isEmpty() && (editCol_ == Receive || editCol_ == Transmit)) {
        const FrequencyEntry entry = CheckFrequencyEntry(state_, sheet_, editRow_, editCol_, text);
        text = entry.text;
        if (entry.outOfRange)
            QMessageBox::warning(&panel_, QStringLiteral("ZQ-P3"),
                                 state_.LoadText(TextId::FrequencyOutOfRange));
    }
    // The whole row is compared, so a commit that also alters other cells of the row is reported,
    // and one that changes nothing emits no signal.
    const ChannelTexts before = sheet_.RowTexts(editRow_);
    sheet_.CommitText(state_, editRow_, editCol_, text);
    if (sheet_.RowTexts(editRow_) != before)
        emit RowEdited(editRow_);
}

void ChannelCellEditors::Cancel()
{
    if (open_ == Editor::None)
        return;
    // Looked up before open_ is cleared, since OpenCombo goes by it.
    QComboBox *combo = OpenCombo();
    open_ = Editor::None;
    grid_.setFocus(Qt::OtherFocusReason);
    if (combo) {
        combo->hidePopup();
        combo->hide();
    } else {
        txtChannel->hide();
    }
    sheet_.SetTextMatrix(editRow_, editCol_, remembered_);
}

void ChannelCellEditors::CommitCombo(bool focusGrid)
{
    QComboBox *combo = OpenCombo();
    if (!combo)
        return;
    open_ = Editor::None;
    if (focusGrid || combo->hasFocus())
        grid_.setFocus(Qt::OtherFocusReason);
    combo->hidePopup();
    combo->hide();
    const QString before = sheet_.TextMatrix(editRow_, editCol_);
    sheet_.SetTextMatrix(editRow_, editCol_, combo->currentText());
    if (sheet_.TextMatrix(editRow_, editCol_) != before)
        emit RowEdited(editRow_);
}

bool ChannelCellEditors::TextEditorKey(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const int row = editRow_;
        const int col = editCol_;
        CommitTextEditor(true);
        // Enter walks along the row, then from the alias to the next channel's receive frequency.
        // With ChannelCount 16, row 15 leads to row 16, while row 16 just commits.
        if (col == Alias) {
            if (row < state_.ChannelCount)
                emit MoveOn(row + 1, Receive);
        } else {
            emit MoveOn(row, col + 1);
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (key->matches(QKeySequence::Paste)) // Shift+Insert carries no character
        return true;
    // Tab leaves the editor like a click elsewhere: losing the focus commits.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab
        || key->key() == Qt::Key_Backtab)
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false; // caret movement and the like
    const QChar ch = text.at(0);
    if (editCol_ == Alias) {
        if (!IsAliasCharacter(ch))
            return true;
        // insert replaces the selection and respects the length limit as typing does, so the
        // upper-case letter can stand in for the swallowed key.
        if (ch.isLower()) {
            txtChannel->insert(QString(ch.toUpper()));
            return true;
        }
        return false;
    }
    return !IsFrequencyCharacter(ch);
}

bool ChannelCellEditors::LeavesList(const QKeyEvent *key)
{
    // Other modifiers are masked out, such as the keypad flag some platforms set on arrow keys,
    // which would make a plain arrow look modified.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: return modifiers != Qt::NoModifier; // alone, Up and Down are the list's
    case Qt::Key_Space: return modifiers == Qt::ShiftModifier;
    case Qt::Key_Home:
    case Qt::Key_End: return modifiers.testFlag(Qt::ControlModifier);
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

bool ChannelCellEditors::ComboKey(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (LeavesList(key)) {
        // The grid's keys: the list is left as it was opened, and the grid
        // does with the key what it does without an open list.
        Cancel();
        // A copy goes to the grid, as the original is still being delivered to the list. sendEvent
        // returns only after delivery, so a local object will do.
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                        static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(&grid_, &again);
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const int row = editRow_;
    const int col = editCol_;
    CommitCombo(true);
    int next = col + 1;
    // Without a transmit frequency, Decode leads straight to Power: the form doesn't open an
    // encode tone until the channel has one.
    if (col == Decode && sheet_.TextMatrix(row, Transmit).isEmpty())
        next = Power;
    if (next < ChannelSheet::Cols)
        emit MoveOn(row, next);
    else if (row < state_.ChannelCount)
        emit MoveOn(row + 1, Receive);
    return true;
}

bool ChannelCellEditors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtChannel) {
        if (event->type() == QEvent::KeyPress && open_ == Editor::Text)
            return TextEditorKey(static_cast<QKeyEvent *>(event));
        // The middle button pastes the selection on X11.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
            return true;
        // Focus that moved to another widget commits without being pulled back to the grid. If the
        // window itself lost the focus, the editor stays open.
        if (event->type() == QEvent::FocusOut && !IsFocusLossOfTheWindow(static_cast<QFocusEvent *>(event)))
            CommitTextEditor(false);
        return false;
    }
    for (QComboBox *combo : CboChannel) {
        if (watched != combo)
            continue;
        if (event->type() == QEvent::KeyPress && open_ != Editor::None)
            return ComboKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut && !IsFocusLossOfTheWindow(static_cast<QFocusEvent *>(event)))
            CommitCombo(false);
        return false;
    }
    return QObject::eventFilter(watched, event);
}
