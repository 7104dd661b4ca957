/*
 * Edits to the batch values pass through three stages here. eventFilter hands a field's key
 * presses to FieldKey, which refuses or replaces a key before the line edit sees it; FieldChanged
 * then corrects text that has changed, and ValidateField settles the final text on Enter or when
 * focus leaves. KindOf picks the rule set in all three stages, so a field follows one kind
 * throughout. Beside them, the option handlers enable or disable the dependent controls, and a
 * return to the default choice also resets their values.
 */
#include "editors/FrmBatch.h"

#include "batch/BatchFields.h"
#include "batch/BatchGrid.h"
#include "channels/FrequencyEntry.h"
#include "editors/FocusLoss.h"
#include "model/ChannelCodec.h"
#include "model/NameAlphabet.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>

// What the batch edit window's options enable, and what its fields take:
// keys, corrections while typing, and the check on leaving a field.

using namespace BatchFields;

namespace {
bool IsEnter(const QKeyEvent *key)
{
    // The numeric keypad's Enter carries KeypadModifier, so that flag is masked out first. With
    // Shift, Ctrl or Alt held the key does not count as Enter.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Compares with ASCII 0 to 9, since QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

} // namespace

// ---- enabling rules --------------------------------------------------------

void FrmBatch::RangeOptionChosen(int index)
{
    const bool from = index == 1;
    TxtBatch0[0]->setEnabled(from);
    TxtBatch0[1]->setEnabled(from);
    // Disabled fields still hold the range, so it is spelled out as 1 to ChannelCount instead of
    // being left at what was typed.
    if (!from) {
        TxtBatch0[0]->setText(QStringLiteral("1"));
        TxtBatch0[1]->setText(QString::number(state_.ChannelCount));
    }
}

void FrmBatch::TransmitOptionChosen(int index)
{
    const bool offset = index == 1;
    const bool ownStart = index == 2;
    TxtBatch1[2]->setEnabled(offset);
    FraBatch3A->setEnabled(offset);
    TxtBatch1[3]->setEnabled(ownStart);
    TxtBatch2[2]->setEnabled(ownStart);
    FraBatch3B->setEnabled(ownStart);
    // Only index 0 resets the values. Switching between 1 and 2 disables the other choice's fields
    // but keeps their contents, so going back finds them unchanged.
    if (index == 0) {
        TxtBatch1[2]->setText(QStringLiteral("0.00000"));
        TxtBatch1[3]->setText(FormatFreq(state_.BandLow));
        TxtBatch2[2]->setText(QStringLiteral("0"));
        OptBatch3A[0]->setChecked(true);
        OptBatch3B[0]->setChecked(true);
    }
}

void FrmBatch::EncodeOptionChosen(int index)
{
    // Index 0 also clears the random box, so a later switch to index 1 starts with the box
    // unchecked, which agrees with enabling the list, the interval and the pair here.
    const bool own = index == 1;
    CboBatch[1]->setEnabled(own);
    TxtBatch3[2]->setEnabled(own);
    ChkBatch5->setEnabled(own);
    FraBatch5A->setEnabled(own);
    if (!own) {
        CboBatch[1]->setCurrentIndex(0);
        TxtBatch3[2]->setText(QStringLiteral("0"));
        OptBatch5A[0]->setChecked(true);
        // Clearing the box here must not enable what "Default" disables.
        const QSignalBlocker quiet(ChkBatch5);
        ChkBatch5->setChecked(false);
    }
}

void FrmBatch::DecodeRandomToggled(bool checked)
{
    // Changes the enabling alone: the list, the interval and the pair keep their values while the
    // box is checked. Disabling the frame disables the radio buttons inside it.
    CboBatch[0]->setEnabled(!checked);
    TxtBatch3[1]->setEnabled(!checked);
    FraBatch4A->setEnabled(!checked);
}

void FrmBatch::EncodeRandomToggled(bool checked)
{
    // Unchecking enables these controls without looking at the encode option. That is why
    // EncodeOptionChosen blocks the signal when it clears the box for index 0.
    CboBatch[1]->setEnabled(!checked);
    TxtBatch3[2]->setEnabled(!checked);
    FraBatch5A->setEnabled(!checked);
}

// ---- field rules -----------------------------------------------------------

FrmBatch::Field FrmBatch::KindOf(const QLineEdit *field) const
{
    if (field == TxtBatch0[0] || field == TxtBatch0[1])
        return Field::Range;
    if (field == TxtBatch1[2])
        return Field::Offset;
    if (field == TxtBatch1[1] || field == TxtBatch1[3])
        return Field::Start;
    if (field == TxtBatch2[1] || field == TxtBatch2[2])
        return Field::Step;
    if (field == TxtBatch3[1] || field == TxtBatch3[2])
        return Field::Interval;
    // Whatever matches no pointer above counts as a name: it gets the alphabet and length rule and
    // no check on leaving. A new numeric field therefore needs its own line here.
    return Field::Name;
}

void FrmBatch::FieldChanged(QLineEdit *field)
{
    const QString text = field->text();
    QString corrected = text;
    switch (KindOf(field)) {
    case Field::Range: corrected = RangeAfterChange(text, state_.ChannelCount); break;
    case Field::Step: corrected = StepAfterChange(text); break;
    case Field::Interval: corrected = IntervalAfterChange(text); break;
    default: return;
    }
    if (corrected != text)
        field->setText(corrected); // changes it again, to what stays
    // Puts the caret at the end after a change in a range, step or interval field. Start, offset
    // and name fields have returned above, so editing in the middle of their text keeps the caret
    // there.
    field->setCursorPosition(static_cast<int>(field->text().size()));
    if (KindOf(field) == Field::Range) {
        // Both ends are read again whichever field changed, which keeps FirstChannel() and
        // LastChannel() in line with the displayed text.
        FirstChannel_ = static_cast<unsigned char>(WholeValue(TxtBatch0[0]->text()));
        LastChannel_ = static_cast<unsigned char>(WholeValue(TxtBatch0[1]->text()));
    }
}

bool FrmBatch::FieldKey(QLineEdit *field, QKeyEvent *key)
{
    const Field kind = KindOf(field);
    // True means the key is consumed and false lets the line edit handle it. Enter checks the
    // field first and then sends a Tab, which comes back through this filter, is let through below
    // and moves the focus.
    if (IsEnter(key)) {
        if (kind != Field::Name)
            ValidateField(field);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &tab);
        return true;
    }
    if ((kind == Field::Range || kind == Field::Interval)
        && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        const bool up = key->key() == Qt::Key_Up;
        const int value = WholeValue(field->text());
        field->setText(QString::number(kind == Field::Range ? RangeAfterArrow(value, up, state_.ChannelCount)
                                                            : IntervalAfterArrow(value, up)));
        return true;
    }
    if (key->matches(QKeySequence::Paste)) // Shift+Insert carries no character
        return true;
    // Escape and Ctrl+W are the window's: they close it.
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Escape && held == Qt::NoModifier)
        || (key->key() == Qt::Key_W && held == Qt::ControlModifier))
        return false;
    // Backspace carries a control character as its text, so the character tests below would
    // swallow it if it were not let through here.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty())
        return false; // caret movement, Delete and the like
    const QChar ch = typed.at(0);
    const QString text = field->text();
    switch (kind) {
    case Field::Range: return !(IsDigit(ch) && RangeTakesDigit(text, state_.ChannelCount));
    // Just the character is tested here, so a text such as "1.2.3" can be typed; ValidateField
    // deals with the whole text later.
    case Field::Start:
    case Field::Offset: return !(IsDigit(ch) || ch == QLatin1Char('.'));
    case Field::Step: return !((IsDigit(ch) || ch == QLatin1Char('.')) && StepTakesKey(text));
    case Field::Interval: return !(IsDigit(ch) && IntervalTakesDigit(text));
    case Field::Name: {
        const std::optional<QChar> symbol = NameCharacter(ch);
        // A full name still takes a character when text is selected, because the typed character
        // replaces the selection.
        if (!symbol || (text.size() >= NameAliasLength && !field->hasSelectedText()))
            return true;
        // When the alphabet maps the typed character to a different one, the mapped one is
        // inserted and the key consumed; otherwise both would appear.
        if (*symbol != ch) {
            field->insert(QString(*symbol));
            return true;
        }
        return false;
    }
    }
    return true;
}

void FrmBatch::ValidateField(QLineEdit *field)
{
    const QString text = field->text();
    switch (KindOf(field)) {
    case Field::Range: {
        const bool first = field == TxtBatch0[0];
        // The two ends are checked as a pair, with first telling which one was just left. Both
        // texts are read before either is written, and both are written back, so leaving one field
        // can change the other.
        const RangePair pair =
            ValidateRange(TxtBatch0[0]->text(), TxtBatch0[1]->text(), first, state_.ChannelCount);
        QLineEdit *other = first ? TxtBatch0[1] : TxtBatch0[0];
        other->setText(QString::number(first ? pair.last : pair.first));
        field->setText(QString::number(first ? pair.first : pair.last));
        return;
    }
    case Field::Start: {
        const FrequencyEntry entry =
            CheckFrequencyEntry(state_, *cells_, state_.CurrentRow, state_.CurrentCol, text);
        // The corrected text goes in before the warning, because the message box runs its own
        // event loop and the window behind it already shows the result.
        field->setText(entry.text);
        if (entry.outOfRange)
            Warn();
        return;
    }
    case Field::Offset: {
        const FrequencyEntry entry = ValidateOffset(text, *cells_, state_.CurrentRow, state_.CurrentCol);
        field->setText(entry.text);
        if (entry.outOfRange)
            Warn();
        return;
    }
    case Field::Step: {
        const QString step = ValidateStep(text, *cells_, state_.CurrentRow, state_.CurrentCol);
        field->setText(step);
        // The message appears only if StepMoved reports a difference between the typed and the
        // validated step, and it shows both.
        if (StepMoved(text, step)) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("ZQ-P3"),
                            state_.LoadText(TextId::BatchStepSnapped).arg(text, step), QMessageBox::Ok, this);
            box.exec();
        }
        return;
    }
    case Field::Interval: field->setText(ValidateInterval(text)); return;
    case Field::Name: return;
    }
}

void FrmBatch::Warn()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ZQ-P3"),
                    state_.LoadText(TextId::FrequencyOutOfRange), QMessageBox::Ok, this);
    box.exec();
}

bool FrmBatch::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *field = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::KeyPress)
            return FieldKey(field, static_cast<QKeyEvent *>(event));
        // Focus lost because the window is unloaded or itself loses focus does not trigger the
        // check, so no message box opens then. The event still reaches the field, since the filter
        // returns false below.
        if (event->type() == QEvent::FocusOut && !IsUnloaded() && KindOf(field) != Field::Name
            && !IsFocusLossOfTheWindow(static_cast<QFocusEvent *>(event)))
            ValidateField(field);
        // The middle button pastes the selection on X11.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
            return true;
        return false;
    }
    // Enter in a list, an option or a check box is a Tab: focus moves on.
    if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent *>(event))) {
        // The Tab passes through this filter again, but IsEnter is false for it, so it reaches the
        // widget and there is no endless loop.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
