#include "editors/ChannelForm.h"

#include "editors/ChannelGrid.h"
#include "channels/ChannelSheet.h"
#include "channels/FrequencyEntry.h"
#include "editors/Twips.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {
using namespace ChannelColumn;

constexpr int kToneCombo = 0;
constexpr int kTwoChoiceCombo = 1;
constexpr int kThreeChoiceCombo = 2;

// Column widths in twips, column 0 ... 12.
constexpr std::array<int, ChannelSheet::Cols> kColumnTwips = {
    600, 900, 900, 1150, 1150, 900, 900, 900, 1080, 900, 900, 900, 900};
constexpr int kRowTwips = 240;

bool IsAliasCharacter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u' ' || c == u'*' || c == u'+' || c == u'-' || c == u'_';
}

bool IsFrequencyCharacter(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || ch == u'.';
}

// The choices of a list editor for a column, in list order.
QStringList ChoicesOf(const ProgramState &state, int col)
{
    const QString off = state.LoadText(1150);
    switch (col) {
    case Power:
        return {state.LoadText(1147), state.LoadText(1399), state.LoadText(1148)};
    case BeatShift:
        return {off, state.LoadText(1131) + QLatin1Char('1'), state.LoadText(1131) + QLatin1Char('2')};
    case OptionSignalling:
        return {off, state.LoadText(1384), state.LoadText(1385)};
    case Bandwidth:
        return {state.LoadText(1145), state.LoadText(1146)};
    case ScanAdd:
        return {state.LoadText(1152), state.LoadText(1151)};
    case BusyLockout:
    case Vox:
        return {off, state.LoadText(1149)};
    default:
        return {};
    }
}

bool IsFocusLossOfTheWindow(const QFocusEvent *event)
{
    // A list opening its popup, or the whole window losing activation, is not
    // the user leaving the editor.
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}
} // namespace

ChannelForm::ChannelForm(ProgramState &state, QWidget *parent)
    : QWidget(parent), state_(state), sheet_(new ChannelSheet(this))
{
    BuildWindow();
}

ChannelForm::~ChannelForm() = default;

int ChannelForm::TwipsToPixels(int twips) const
{
    return ::TwipsToPixels(this, twips);
}

void ChannelForm::BuildWindow()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    Picture1->setGeometry(QRect(QPoint(0, 0), screen ? screen->size() : QSize(1920, 1080)));
    Picture1->installEventFilter(this);

    ChannelGrid_ = new ChannelGrid(sheet_, Picture1);
    ChannelGrid_->setObjectName(QStringLiteral("ChannelGrid"));
    ChannelGrid_->move(0, 0);

    txtChannel = new QLineEdit(Picture1);
    txtChannel->setObjectName(QStringLiteral("txtChannel"));
    txtChannel->setFrame(false);
    txtChannel->setAlignment(Qt::AlignCenter);
    txtChannel->setContextMenuPolicy(Qt::NoContextMenu); // no paste around the key filter
    txtChannel->setAcceptDrops(false);
    txtChannel->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtChannel->hide();
    txtChannel->installEventFilter(this);

    for (int i = 0; i < 3; ++i) {
        auto *combo = new QComboBox(Picture1);
        combo->setObjectName(QStringLiteral("CboChannel%1").arg(i));
        combo->hide();
        combo->installEventFilter(this);
        CboChannel[static_cast<size_t>(i)] = combo;
    }
    CboChannel[kToneCombo]->addItems(ToneList(state_.LanguageIndex));
    CboChannel[kTwoChoiceCombo]->addItems({QStringLiteral("0"), QStringLiteral("1")});
    CboChannel[kThreeChoiceCombo]->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});

    for (int col = 0; col < ChannelSheet::Cols; ++col)
        ChannelGrid_->SetColWidth(col, TwipsToPixels(kColumnTwips[static_cast<size_t>(col)]));
    UseFontThatFitsTheColumns();
    // A row fits the font, however small the twips make it.
    ChannelGrid_->SetRowHeight(std::max(TwipsToPixels(kRowTwips), ChannelGrid_->fontMetrics().height() + 4));
    ChannelGrid_->resize(NaturalGridWidth(), NaturalGridHeight());
    // At least the screen, and never less than the controls need (a small or
    // virtual screen must not cut the grid).
    Picture1->resize(Picture1->size().expandedTo(
        QSize(NaturalGridWidth() + TwipsToPixels(300), NaturalGridHeight() + TwipsToPixels(1200))));

    auto makeButton = [this](const char *name, int leftTwips) {
        auto *button = new QPushButton(Picture1);
        button->setObjectName(QLatin1String(name));
        // Below the grid even when rows are taller than their twips.
        const int top = std::max(TwipsToPixels(4800), NaturalGridHeight() + TwipsToPixels(120));
        button->setGeometry(TwipsToPixels(leftTwips), top, TwipsToPixels(975), TwipsToPixels(375));
        return button;
    };
    CmdCHUp = makeButton("CmdCHUp", 120);
    CmdCHDown = makeButton("CmdCHDown", 1200);
    CmdCHDel = makeButton("CmdCHDel", 2280);
    Command1 = makeButton("Command1", 3480);
    Command1->setVisible(false); // never shown: it only carries the maintenance gesture
    Command1->installEventFilter(this);

    connect(CmdCHUp, &QPushButton::clicked, this, &ChannelForm::CmdCHUpClick);
    connect(CmdCHDown, &QPushButton::clicked, this, &ChannelForm::CmdCHDownClick);
    connect(CmdCHDel, &QPushButton::clicked, this, &ChannelForm::CmdCHDelClick);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    connect(ChannelGrid_, &ChannelGrid::CurrentCellChanged, this, &ChannelForm::OnCurrentCellChanged);
    // A click and Enter on the grid open the same editor.
    connect(ChannelGrid_, &ChannelGrid::LeftButtonReleased, this, &ChannelForm::EditCurrentCell);
    connect(ChannelGrid_, &ChannelGrid::EnterPressed, this, &ChannelForm::EditCurrentCell);
    connect(ChannelGrid_, &ChannelGrid::CharacterTyped, this, &ChannelForm::OnGridCharacter);

    ChannelGrid_->SetCurrentCell(1, 1);
    state_.CurrentRow = 1;
    state_.CurrentCol = 1;
    setFocusProxy(ChannelGrid_);

    resize(NaturalGridWidth() + TwipsToPixels(300), std::max(TwipsToPixels(5400), NaturalGridHeight()));
    RefreshChannel();
}

void ChannelForm::UseFontThatFitsTheColumns()
{
    // The widths are fixed in twips; the font shrinks (down to 7 points) until
    // a full frequency fits its column without being cut.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ChannelGrid_) + 1);
    const int gridLine = 1;
    const int room = ChannelGrid_->ColWidth(Receive) - margins - gridLine - 1;
    QFont font = ChannelGrid_->font();
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    font.setPointSizeF(size);
    while (size > 7 && QFontMetrics(font).horizontalAdvance(QStringLiteral("446.00625")) > room) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    ChannelGrid_->setFont(font);
    txtChannel->setFont(font);
    for (QComboBox *combo : CboChannel)
        combo->setFont(font);
}

int ChannelForm::NaturalGridWidth() const
{
    int width = 0;
    for (int col = 0; col < ChannelSheet::Cols; ++col)
        width += ChannelGrid_->ColWidth(col);
    if (state_.ChannelCount > 16)
        width += TwipsToPixels(320);
    return width;
}

int ChannelForm::NaturalGridHeight() const
{
    return 17 * ChannelGrid_->HeaderRowHeight() + TwipsToPixels(80);
}

QWidget *ChannelForm::OuterWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void ChannelForm::FitToArea(int areaInnerHeight)
{
    OuterWindow()->resize(NaturalGridWidth() + TwipsToPixels(300),
                          static_cast<int>(0.95 * areaInnerHeight));
}

void ChannelForm::Unload()
{
    unloading_ = true;
    OuterWindow()->close();
}

void ChannelForm::RefreshChannel()
{
    // A reload replaces what an open editor was editing.
    if (openEditor_ != Editor::None) {
        openEditor_ = Editor::None;
        txtChannel->hide();
        for (QComboBox *combo : CboChannel)
            combo->hide();
    }
    setWindowTitle(state_.LoadText(1100));
    CmdCHUp->setText(state_.LoadText(1400));
    CmdCHDown->setText(state_.LoadText(1401));
    CmdCHDel->setText(state_.LoadText(1402));
    Command1->setText(state_.LoadText(1135));
    sheet_->SetHeaders(state_);
    sheet_->Load(state_);
}

void ChannelForm::SaveCHData()
{
    TransferFocus();
    sheet_->Store(state_);
}

void ChannelForm::TransferFocus()
{
    switch (openEditor_) {
    case Editor::None:
        return;
    case Editor::Text:
        CommitTextEditor(true);
        return;
    default:
        CommitCombo(true);
        return;
    }
}

QString ChannelForm::ReceiveText(int row) const { return sheet_->ReceiveText(row); }
QString ChannelForm::TransmitText(int row) const { return sheet_->TransmitText(row); }
QString ChannelForm::TextMatrix(int row, int col) const { return sheet_->TextMatrix(row, col); }

void ChannelForm::SetTextMatrix(int row, int col, const QString &text)
{
    sheet_->SetTextMatrix(row, col, text);
}

void ChannelForm::StoreRows(const QList<int> &rows)
{
    for (int row : rows)
        sheet_->StoreRow(state_, row);
}

// ---- grid events -----------------------------------------------------------

void ChannelForm::OnCurrentCellChanged(int row, int col)
{
    state_.CurrentRow = row;
    state_.CurrentCol = col;
}

void ChannelForm::MoveCurrentCell(int row, int col)
{
    ChannelGrid_->SetCurrentCell(row, col);
    state_.CurrentRow = ChannelGrid_->Row();
    state_.CurrentCol = ChannelGrid_->Col();
}

void ChannelForm::EditCurrentCell()
{
    // An empty channel is always edited from its receive frequency, and a
    // channel without a transmit frequency gets one before an encode tone.
    const int row = ChannelGrid_->Row();
    int col = ChannelGrid_->Col();
    if (sheet_->IsProgrammed(row)) {
        if (col == Encode && sheet_->TextMatrix(row, Transmit).isEmpty())
            col = Transmit;
    } else if (col != Receive) {
        col = Receive;
    }
    MoveCurrentCell(row, col);
    OpenEditor();
}

void ChannelForm::OnGridCharacter(const QString &text)
{
    const QChar ch = text.at(0);
    const int row = ChannelGrid_->Row();
    int col = ChannelGrid_->Col();
    if (col == Alias) {
        if (!IsAliasCharacter(ch))
            return;
    } else {
        if (!IsFrequencyCharacter(ch) || (col != Receive && col != Transmit))
            return;
        if (col == Transmit && !sheet_->IsProgrammed(row))
            col = Receive;
    }
    MoveCurrentCell(row, col);
    OpenEditor();
    if (openEditor_ == Editor::Text) {
        txtChannel->setText(QString(ch.toUpper()));
        txtChannel->setCursorPosition(1);
    }
}

// ---- the editors -----------------------------------------------------------

void ChannelForm::OpenEditor()
{
    const int row = state_.CurrentRow;
    const int col = state_.CurrentCol;
    if (row < 1 || row > ProgramState::ChannelMax || col < 1 || col >= ChannelSheet::Cols)
        return;
    ChannelGrid_->scrollTo(ChannelGrid_->model()->index(row - 1, col - 1));
    editRow_ = row;
    editCol_ = col;
    const QString cell = sheet_->TextMatrix(row, col);

    if (col == Receive || col == Transmit || col == Alias) {
        const QRect rect = ChannelGrid_->CellRect(row, col).translated(ChannelGrid_->pos());
        const int inset = TwipsToPixels(20);
        txtChannel->setGeometry(rect.left(), rect.top(), rect.width() - inset, rect.height() - inset);
        txtChannel->setMaxLength(col == Alias ? 5 : 9);
        txtChannel->setText(cell);
        txtChannel->selectAll();
        remembered_ = cell;
        openEditor_ = Editor::Text;
        txtChannel->show();
        txtChannel->raise();
        txtChannel->setFocus(Qt::OtherFocusReason);
        return;
    }

    QComboBox *combo = nullptr;
    if (col == Decode || col == Encode) {
        combo = CboChannel[kToneCombo];
        PlaceCombo(combo);
        if (cell.isEmpty())
            return;
        combo->setItemText(0, state_.LoadText(1137));
        const int at = combo->findText(cell, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0)
            combo->setCurrentIndex(at);
        openEditor_ = Editor::Tone;
    } else {
        const QStringList choices = ChoicesOf(state_, col);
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
            combo->setCurrentIndex(cell == choices.at(0) ? 0 : 1);
        }
        openEditor_ = three ? Editor::ThreeChoice : Editor::TwoChoice;
    }
    combo->show();
    combo->raise();
    combo->setFocus(Qt::OtherFocusReason);
}

void ChannelForm::PlaceCombo(QComboBox *combo)
{
    const QRect rect = ChannelGrid_->CellRect(editRow_, editCol_).translated(ChannelGrid_->pos());
    const int outset = TwipsToPixels(20);
    combo->setGeometry(rect.left() - outset, rect.top() - outset, rect.width() + outset,
                       rect.height() + 2 * outset);
}

void ChannelForm::CommitTextEditor(bool focusGrid)
{
    if (openEditor_ != Editor::Text)
        return;
    openEditor_ = Editor::None;
    if (focusGrid || txtChannel->hasFocus())
        ChannelGrid_->setFocus(Qt::OtherFocusReason);
    txtChannel->hide();
    QString text = txtChannel->text();

    // The rules work on the edited cell, which is the current one.
    const int savedRow = state_.CurrentRow;
    const int savedCol = state_.CurrentCol;
    state_.CurrentRow = editRow_;
    state_.CurrentCol = editCol_;
    if (!text.isEmpty() && (editCol_ == Receive || editCol_ == Transmit)) {
        const FrequencyEntry entry = CheckFrequencyEntry(state_, *sheet_, text);
        text = entry.text;
        if (entry.outOfRange)
            QMessageBox::warning(this, QStringLiteral("ZQ-P3"), state_.LoadText(1321));
    }
    const ChannelTexts before = sheet_->RowTexts(editRow_);
    sheet_->CommitText(state_, text);
    if (state_.CurrentRow == editRow_ && state_.CurrentCol == editCol_) {
        state_.CurrentRow = savedRow;
        state_.CurrentCol = savedCol;
    }
    if (sheet_->RowTexts(editRow_) != before)
        emit RowsEdited(TextId::HistoryEditChannel, editRow_, {editRow_});
}

void ChannelForm::CancelTextEditor()
{
    if (openEditor_ != Editor::Text)
        return;
    openEditor_ = Editor::None;
    ChannelGrid_->setFocus(Qt::OtherFocusReason);
    txtChannel->hide();
    sheet_->SetTextMatrix(editRow_, editCol_, remembered_);
}

void ChannelForm::CommitCombo(bool focusGrid)
{
    QComboBox *combo = nullptr;
    switch (openEditor_) {
    case Editor::Tone:
        combo = CboChannel[kToneCombo];
        break;
    case Editor::TwoChoice:
        combo = CboChannel[kTwoChoiceCombo];
        break;
    case Editor::ThreeChoice:
        combo = CboChannel[kThreeChoiceCombo];
        break;
    default:
        return;
    }
    openEditor_ = Editor::None;
    if (focusGrid || combo->hasFocus())
        ChannelGrid_->setFocus(Qt::OtherFocusReason);
    combo->hidePopup();
    combo->hide();
    const QString before = sheet_->TextMatrix(editRow_, editCol_);
    sheet_->SetTextMatrix(editRow_, editCol_, combo->currentText());
    if (sheet_->TextMatrix(editRow_, editCol_) != before)
        emit RowsEdited(TextId::HistoryEditChannel, editRow_, {editRow_});
}

bool ChannelForm::TextEditorKey(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const int row = editRow_;
        const int col = editCol_;
        CommitTextEditor(true);
        if (col == Alias) {
            if (row < state_.ChannelCount)
                MoveCurrentCell(row + 1, Receive);
        } else {
            MoveCurrentCell(row, col + 1);
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        CancelTextEditor();
        return true;
    }
    if (key->matches(QKeySequence::Paste)) // Shift+Insert carries no character
        return true;
    // Tab leaves the editor like a click elsewhere: losing the focus commits.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false; // caret movement and the like
    const QChar ch = text.at(0);
    if (editCol_ == Alias) {
        if (!IsAliasCharacter(ch))
            return true;
        if (ch.isLower()) {
            txtChannel->insert(QString(ch.toUpper()));
            return true;
        }
        return false;
    }
    return !IsFrequencyCharacter(ch);
}

bool ChannelForm::ComboKey(QKeyEvent *key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const int row = editRow_;
    const int col = editCol_;
    CommitCombo(true);
    int next = col + 1;
    if (col == Decode && sheet_->TextMatrix(row, Transmit).isEmpty())
        next = Power;
    if (next < ChannelSheet::Cols)
        MoveCurrentCell(row, next);
    else if (row < state_.ChannelCount)
        MoveCurrentCell(row + 1, Receive);
    return true;
}

// ---- buttons ---------------------------------------------------------------

void ChannelForm::CmdCHUpClick()
{
    const int row = state_.CurrentRow;
    if (row < 2 || row > state_.ChannelCount)
        return;
    const bool differ = sheet_->RowTexts(row) != sheet_->RowTexts(row - 1);
    sheet_->SwapRows(row, row - 1);
    state_.CurrentRow = row - 1;
    if (differ)
        emit RowsEdited(TextId::HistoryMoveChannelUp, row, {row - 1, row});
}

void ChannelForm::CmdCHDownClick()
{
    const int row = state_.CurrentRow;
    if (row < 1 || row >= state_.ChannelCount)
        return;
    const bool differ = sheet_->RowTexts(row) != sheet_->RowTexts(row + 1);
    sheet_->SwapRows(row, row + 1);
    state_.CurrentRow = row + 1;
    if (differ)
        emit RowsEdited(TextId::HistoryMoveChannelDown, row, {row, row + 1});
}

void ChannelForm::CmdCHDelClick()
{
    const int row = state_.CurrentRow;
    if (row < 1 || row > state_.ChannelCount)
        return;
    const ChannelTexts before = sheet_->RowTexts(row);
    sheet_->ClearRow(row);
    if (sheet_->RowTexts(row) != before)
        emit RowsEdited(TextId::HistoryDeleteChannel, row, {row});
}

// ---- window events ---------------------------------------------------------

void ChannelForm::closeEvent(QCloseEvent *event)
{
    if (unloading_) {
        QWidget::closeEvent(event);
        return;
    }
    SaveCHData();
    event->ignore();
    OuterWindow()->hide();
    emit Hidden();
}

void ChannelForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!ChannelGrid_)
        return;
    const QWidget *outer = OuterWindow();
    const int windowWidth = outer->width();
    const int windowHeight = outer->height();
    const int naturalWidth = NaturalGridWidth();
    const int naturalHeight = NaturalGridHeight();
    int width = naturalWidth;
    if (ChannelGrid_->x() + naturalWidth + TwipsToPixels(200) > windowWidth)
        width = static_cast<int>((windowWidth - TwipsToPixels(350)) * 0.97);
    int height = naturalHeight;
    if (ChannelGrid_->y() + naturalHeight + TwipsToPixels(500) > windowHeight)
        height = static_cast<int>((windowHeight - TwipsToPixels(350)) * 0.8);
    ChannelGrid_->resize(std::max(width, 1), std::max(height, 1));
    Picture1->resize(Picture1->size().expandedTo(size()));
}

bool ChannelForm::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        WatchSubWindow();
    return QWidget::event(event);
}

void ChannelForm::WatchSubWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub != watchedSubWindow_) {
        watchedSubWindow_ = sub;
        wasActive_ = false;
    }
    if (sub && sub->mdiArea())
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this,
                &ChannelForm::OnSubWindowActivated, Qt::UniqueConnection);
}

void ChannelForm::OnSubWindowActivated(QMdiSubWindow *window)
{
    // The area reports no window while the whole main window is inactive; the
    // editor counts as deactivated only when another child window takes over.
    if (!window || !watchedSubWindow_)
        return;
    if (window == watchedSubWindow_) {
        wasActive_ = true;
    } else if (wasActive_) {
        wasActive_ = false;
        SaveCHData();
    }
}

bool ChannelForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtChannel) {
        if (event->type() == QEvent::KeyPress && openEditor_ == Editor::Text)
            return TextEditorKey(static_cast<QKeyEvent *>(event));
        // The middle button pastes the selection on X11.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
            return true;
        if (event->type() == QEvent::FocusOut &&
            !IsFocusLossOfTheWindow(static_cast<QFocusEvent *>(event)))
            CommitTextEditor(false);
        return false;
    }
    for (QComboBox *combo : CboChannel) {
        if (watched != combo)
            continue;
        if (event->type() == QEvent::KeyPress && openEditor_ != Editor::None)
            return ComboKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut &&
            !IsFocusLossOfTheWindow(static_cast<QFocusEvent *>(event)))
            CommitCombo(false);
        return false;
    }
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        TransferFocus();
        return false;
    }
    if (watched == Command1 && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & all) == all) {
            SaveCHData();
            emit MemoryMapRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
