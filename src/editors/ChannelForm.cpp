#include "editors/ChannelForm.h"

#include "channels/CellCharacters.h"
#include "channels/ChannelSheet.h"
#include "editors/ChannelCellEditors.h"
#include "editors/ChannelGrid.h"
#include "editors/Twips.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
using namespace ChannelColumn;

// Column widths in twips, column 0 ... 12.
constexpr std::array<int, ChannelSheet::Cols> kColumnTwips = {600, 900,  900, 1150, 1150, 900, 900,
                                                              900, 1080, 900, 900,  900,  900};
constexpr int kRowTwips = 240;
// Under the grid: a gap, the buttons, a margin.
constexpr int kGapTwips = 120;
constexpr int kButtonTwips = 375;
// The fewest channel rows the grid shows however small the window.
constexpr int kFewestRows = 4;
} // namespace

ChannelForm::ChannelForm(ProgramState &state, QWidget *parent)
    : ChildWindow(Frame::Document, EscapeKey::Stays, parent), state_(state), sheet_(new ChannelSheet(this))
{
    BuildWindow();
}

ChannelForm::~ChannelForm() = default;

int ChannelForm::TwipsToPixels(int twips) const { return ::TwipsToPixels(this, twips); }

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
    cellEditors_ = new ChannelCellEditors(state_, *sheet_, *ChannelGrid_, *Picture1, TwipsToPixels(20));
    connect(cellEditors_, &ChannelCellEditors::MoveOn, this, &ChannelForm::MoveCurrentCell);
    connect(cellEditors_, &ChannelCellEditors::RowEdited, this,
            [this](int row) { emit RowsEdited(TextId::HistoryEditChannel, row, {row}); });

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
        // Under the grid; they follow it as it grows and shrinks.
        button->setGeometry(TwipsToPixels(leftTwips), NaturalGridHeight() + TwipsToPixels(kGapTwips),
                            TwipsToPixels(975), TwipsToPixels(kButtonTwips));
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

    // A window made smaller than the grid (to fit a small workspace) keeps
    // its buttons; the grid shows fewer rows and scrolls.
    setMinimumSize(CmdCHDel->geometry().right() + 1 + TwipsToPixels(120),
                   SmallestGridHeight() + RoomUnderGrid());
    resize(NaturalGridWidth() + TwipsToPixels(300), NaturalGridHeight() + RoomUnderGrid());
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
    const QString widest = QStringLiteral("446.00625");
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    font.setPointSizeF(size);
    const int width = QFontMetrics(font).horizontalAdvance(widest);
    if (width > room && size > 7) {
        // Widths follow the point size closely: the search starts a point
        // above the size that should fit, so few sizes are loaded to measure.
        size = std::max<qreal>(7, std::min(size - 0.5, std::floor(2 * size * room / width) / 2 + 1));
        font.setPointSizeF(size);
        while (size > 7 && QFontMetrics(font).horizontalAdvance(widest) > room) {
            size -= 0.5;
            font.setPointSizeF(size);
        }
    }
    ChannelGrid_->setFont(font);
    cellEditors_->SetFont(font);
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

QWidget *ChannelForm::FirstFocus() const { return ChannelGrid_; }

int ChannelForm::SmallestGridHeight() const
{
    return (kFewestRows + 1) * ChannelGrid_->HeaderRowHeight() + TwipsToPixels(80);
}

int ChannelForm::RoomUnderGrid() const { return TwipsToPixels(kGapTwips + kButtonTwips + kGapTwips); }

void ChannelForm::FitToArea(int areaInnerHeight)
{
    QWidget *outer = OuterWindow();
    const int frame = outer->height() - height(); // title bar and borders of a child window
    const int showsButtons = frame + ChannelGrid_->y() + NaturalGridHeight() + RoomUnderGrid();
    outer->resize(NaturalGridWidth() + TwipsToPixels(300),
                  std::max(static_cast<int>(0.95 * areaInnerHeight), showsButtons));
}

void ChannelForm::Unload()
{
    // Unloading stores nothing, so an open editor's value goes nowhere: it is
    // dropped now, before closing could commit it (and warn) over a window
    // that is going away.
    cellEditors_->Discard();
    unloading_ = true;
    OuterWindow()->close();
}

void ChannelForm::RefreshChannel()
{
    // A reload replaces what an open editor was editing.
    cellEditors_->Discard();
    setWindowTitle(state_.LoadText(TextId::ChannelEditorCaption));
    ChannelGrid_->setAccessibleName(windowTitle());
    CmdCHUp->setText(state_.LoadText(TextId::ChannelUp));
    CmdCHDown->setText(state_.LoadText(TextId::ChannelDown));
    CmdCHDel->setText(state_.LoadText(TextId::ChannelDelete));
    Command1->setText(state_.LoadText(TextId::Close));
    sheet_->SetHeaders(state_);
    sheet_->Load(state_);
}

void ChannelForm::SaveCHData()
{
    TransferFocus();
    sheet_->Store(state_);
}

void ChannelForm::TransferFocus() { cellEditors_->Commit(); }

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
    cellEditors_->Open(state_.CurrentRow, state_.CurrentCol);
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
    cellEditors_->OpenTyped(state_.CurrentRow, state_.CurrentCol, ch);
}

// ---- buttons ---------------------------------------------------------------

// The highlight moves with the channel, so the highlighted row and CurrentRow
// always agree: CH Del deletes the channel the user sees highlighted, and
// repeated clicks keep moving the same channel.

void ChannelForm::CmdCHUpClick()
{
    const int row = state_.CurrentRow;
    if (row < 2 || row > state_.ChannelCount)
        return;
    const bool differ = sheet_->RowTexts(row) != sheet_->RowTexts(row - 1);
    sheet_->SwapRows(row, row - 1);
    MoveCurrentCell(row - 1, state_.CurrentCol);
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
    MoveCurrentCell(row + 1, state_.CurrentCol);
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
        ChildWindow::closeEvent(event);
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
    const int naturalWidth = NaturalGridWidth();
    int width = naturalWidth;
    if (ChannelGrid_->x() + naturalWidth + TwipsToPixels(200) > windowWidth)
        width = static_cast<int>((windowWidth - TwipsToPixels(350)) * 0.97);
    // The grid takes the height the window has, the buttons under it: a
    // maximised editor shows more channels, a small one fewer.
    const int height = std::max(SmallestGridHeight(), this->height() - ChannelGrid_->y() - RoomUnderGrid());
    ChannelGrid_->resize(std::max(width, 1), height);
    const int buttonsTop = ChannelGrid_->y() + height + TwipsToPixels(kGapTwips);
    for (QPushButton *button : {CmdCHUp, CmdCHDown, CmdCHDel, Command1}) {
        if (button)
            button->move(button->x(), buttonsTop);
    }
    Picture1->resize(Picture1->size().expandedTo(size()));
    emit GridLaidOut();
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
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, &ChannelForm::OnSubWindowActivated,
                Qt::UniqueConnection);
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
