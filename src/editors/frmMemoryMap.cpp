#include "editors/frmMemoryMap.h"

#include "editors/FocusLoss.h"
#include "editors/Twips.h"
#include "memorymap/MemoryMapKeys.h"
#include "memorymap/MemoryMapSheet.h"
#include "model/ProgramState.h"
#include "texts/StringIds.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <functional>

namespace {
// The layout in twips.
constexpr QSize kWindow(8370, 5115);
constexpr QRect kGrid(105, 120, 8175, 4215);
constexpr QRect kAddress(105, 4590, 1095, 300);
constexpr QPoint kEquals(1320, 4600);
constexpr QRect kValue(1560, 4560, 1095, 300);
constexpr QRect kMapOk(6000, 4560, 1100, 350);
constexpr QRect kMapCancel(7173, 4560, 1100, 350);
constexpr int kMapRowTwips = 240;
constexpr int kMapMargin = 105; // around the controls when the window must grow

// The hex grid: the left button alone picks a cell, and its release over a
// cell is reported once the view has made that cell current.
class HexGrid : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> onLeftButtonReleased;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        QTableView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTableView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()
            && onLeftButtonReleased)
            onLeftButtonReleased();
    }
};

} // namespace

frmMemoryMap::frmMemoryMap(ProgramState &state, QWidget *parent)
    : ChildWindow(Frame::Fixed, EscapeKey::Closes, parent), state_(state), sheet_(new MemoryMapSheet(this))
{
    setObjectName(QStringLiteral("frmMemoryMap"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow();
    sheet_->Load(state_.RadioImage);
    SetCurrentCell({1, 1});
}

frmMemoryMap::~frmMemoryMap() = default;

int frmMemoryMap::Twips(int twips) const { return TwipsToPixels(this, twips); }

void frmMemoryMap::BuildWindow()
{
    setWindowTitle(state_.LoadText(TextId::MemoryMapCaption));

    auto *grid = new HexGrid(this);
    grid->onLeftButtonReleased = [this] { EditCurrentCell(); };
    msgMemory = grid;
    msgMemory->setObjectName(QStringLiteral("msgMemory"));
    msgMemory->setModel(sheet_);
    msgMemory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgMemory->setSelectionMode(QAbstractItemView::SingleSelection);
    msgMemory->setSelectionBehavior(QAbstractItemView::SelectItems);
    msgMemory->setTabKeyNavigation(false);
    msgMemory->setWordWrap(false);
    msgMemory->setCornerButtonEnabled(false);
    msgMemory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QHeaderView *header : {msgMemory->horizontalHeader(), msgMemory->verticalHeader()}) {
        header->setDefaultAlignment(Qt::AlignCenter);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setMinimumSectionSize(1);
    }
    msgMemory->installEventFilter(this);
    msgMemory->setAccessibleName(windowTitle()); // what a screen reader calls the grid
    connect(msgMemory->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmMemoryMap::OnCurrentChanged);
    for (QScrollBar *bar : {msgMemory->verticalScrollBar(), msgMemory->horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (editing_)
                CancelEdit();
        });
    }

    txtMemory = new QLineEdit(this);
    txtMemory->setObjectName(QStringLiteral("txtMemory"));
    txtMemory->setFrame(false);
    txtMemory->setAlignment(Qt::AlignCenter);
    txtMemory->setMaxLength(2);
    txtMemory->setContextMenuPolicy(Qt::NoContextMenu); // no paste around the key rules
    txtMemory->setAcceptDrops(false);
    txtMemory->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtMemory->setFont(msgMemory->font());
    txtMemory->hide();
    txtMemory->installEventFilter(this);

    auto makeLabel = [this](const char *name, bool bordered) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignCenter);
        if (bordered)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    };
    lblAddr = makeLabel("lblAddr", true);
    lblAddr->setText(QStringLiteral("0000"));
    Label1 = makeLabel("Label1", false);
    Label1->setText(QStringLiteral("="));
    LblValue = makeLabel("LblValue", true);

    auto makeButton = [this](const char *name, int textId) {
        auto *button = new QPushButton(state_.LoadText(textId), this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(true); // Enter on a focused button presses it
        return button;
    };
    cmdOK = makeButton("cmdOK", TextId::MemoryMapOk);
    cmdCancel = makeButton("cmdCancel", TextId::MemoryMapCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmMemoryMap::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMemoryMap::Unload);

    setTabOrder(msgMemory, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setFocusProxy(msgMemory);
    PlaceControls();
}

void frmMemoryMap::PlaceControls()
{
    // Column widths from the grid's designed width W: the row headers 2W/19,
    // each data column W/19 (whole twips).
    const int width = kGrid.width();
    msgMemory->verticalHeader()->setFixedWidth(Twips(2 * width / 19));
    for (int col = 0; col < MemoryMapGrid::Cols - 1; ++col)
        msgMemory->setColumnWidth(col, Twips(width / 19));
    // A row fits the font, however small the twips make it.
    const int rowHeight = std::max(Twips(kMapRowTwips), msgMemory->fontMetrics().height() + 4);
    msgMemory->verticalHeader()->setDefaultSectionSize(rowHeight);
    msgMemory->horizontalHeader()->setFixedHeight(rowHeight);
    // Narrowed by 2 pixels; exactly the header row and 16 data rows tall
    // (grid lines lie inside the rows here, so only the frame is added).
    const int gridHeight = 17 * rowHeight + 2 * msgMemory->frameWidth();
    msgMemory->setGeometry(Twips(kGrid.x()), Twips(kGrid.y()), Twips(width) - 2, gridHeight);

    // What stands under the grid moves down when the rows are taller than
    // their twips.
    const int shift = std::max(0, msgMemory->geometry().bottom() + 1 - Twips(kGrid.y() + kGrid.height()));
    auto place = [this, shift](QWidget *widget, QRect twips) {
        widget->setGeometry(Twips(twips.x()), Twips(twips.y()) + shift, Twips(twips.width()),
                            Twips(twips.height()));
    };
    place(lblAddr, kAddress);
    place(LblValue, kValue);
    place(cmdOK, kMapOk);
    place(cmdCancel, kMapCancel);
    Label1->adjustSize();
    Label1->move(Twips(kEquals.x()), Twips(kEquals.y()) + shift);

    setMinimumSize(Twips(kMapCancel.x() + kMapCancel.width() + kMapMargin),
                   cmdCancel->geometry().bottom() + 1 + Twips(kMapMargin));
    resize(QSize(Twips(kWindow.width()), Twips(kWindow.height())).expandedTo(minimumSize()));
}

QSize frmMemoryMap::DesignedSize() const { return {Twips(kWindow.width()), Twips(kWindow.height())}; }

QWidget *frmMemoryMap::FirstFocus() const { return msgMemory; }

void frmMemoryMap::RefreshLanguage(int)
{
    setWindowTitle(state_.LoadText(TextId::MemoryMapCaption));
    cmdOK->setText(state_.LoadText(TextId::MemoryMapOk));
    cmdCancel->setText(state_.LoadText(TextId::MemoryMapCancel));
}

// ---- the current cell --------------------------------------------------------

MemoryMapCell frmMemoryMap::CurrentCell() const
{
    const QModelIndex current = msgMemory->currentIndex();
    if (!current.isValid())
        return {1, 1};
    return {current.row() + 1, current.column() + 1};
}

void frmMemoryMap::SetCurrentCell(MemoryMapCell cell)
{
    const QModelIndex at = sheet_->index(cell.row - 1, cell.col - 1);
    if (!at.isValid())
        return;
    msgMemory->setCurrentIndex(at);
    msgMemory->scrollTo(at);
}

void frmMemoryMap::OnCurrentChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const MemoryMapCell cell{current.row() + 1, current.column() + 1};
    lblAddr->setText(AddressLabelText(cell));
    LblValue->setText(ValueLabelText(sheet_->Byte(cell)));
}

// ---- the cell editor -----------------------------------------------------------

void frmMemoryMap::EditCurrentCell(QChar firstDigit)
{
    if (editing_)
        CommitEdit();
    const MemoryMapCell cell = CurrentCell();
    const QModelIndex at = sheet_->index(cell.row - 1, cell.col - 1);
    msgMemory->scrollTo(at);
    QRect rect = msgMemory->visualRect(at);
    rect.moveTopLeft(msgMemory->viewport()->mapTo(this, rect.topLeft()));
    txtMemory->setGeometry(rect);
    editCell_ = cell;
    if (firstDigit.isNull()) {
        txtMemory->setText(sheet_->TextMatrix(cell.row, cell.col));
        txtMemory->selectAll();
    } else {
        txtMemory->setText(QString(firstDigit));
        txtMemory->setCursorPosition(1);
    }
    editing_ = true;
    txtMemory->show();
    txtMemory->raise();
    txtMemory->setFocus(Qt::OtherFocusReason);
}

void frmMemoryMap::CommitEdit()
{
    if (!editing_)
        return;
    editing_ = false;
    // The editor holds the keyboard also while the window is not active (no
    // window manager, or none has activated it yet): hasFocus() does not say
    // so then, and hiding the editor would leave the keys to a hidden box.
    if (txtMemory->hasFocus() || txtMemory->window()->focusWidget() == txtMemory)
        msgMemory->setFocus(Qt::OtherFocusReason);
    txtMemory->hide();
    sheet_->CommitCell(editCell_, txtMemory->text());
    // The value label follows its cell even when Enter leaves the current
    // cell where it is.
    if (CurrentCell() == editCell_)
        LblValue->setText(ValueLabelText(sheet_->Byte(editCell_)));
}

void frmMemoryMap::RefreshFromImage()
{
    CancelEdit();
    const MemoryMapCell current = CurrentCell();
    sheet_->Load(state_.RadioImage); // a reset: the view forgets its current cell
    SetCurrentCell(current);
    OnCurrentChanged(msgMemory->currentIndex()); // the value label, even on the same cell
}

void frmMemoryMap::CancelEdit()
{
    // The cell itself is untouched while the editor is open: hiding the
    // editor leaves the previous text in place.
    if (!editing_)
        return;
    editing_ = false;
    msgMemory->setFocus(Qt::OtherFocusReason);
    txtMemory->hide();
}

bool frmMemoryMap::OnGridKey(QKeyEvent *key)
{
    const GridKeyAction action = GridKey(key->key(), key->modifiers(), key->text());
    switch (action.kind) {
    case GridKeyAction::Navigate: return false;
    case GridKeyAction::Edit: EditCurrentCell(); return true;
    case GridKeyAction::EditWithDigit: EditCurrentCell(action.digit); return true;
    case GridKeyAction::Close: cmdCancel->click(); return true;
    case GridKeyAction::Ignore: return true;
    }
    return true;
}

bool frmMemoryMap::OnEditorKey(QKeyEvent *key)
{
    const EditorKeyAction action = EditorKey(key->key(), key->modifiers(), key->text(),
                                             txtMemory->text().size(), txtMemory->hasSelectedText());
    switch (action.kind) {
    case EditorKeyAction::Insert: txtMemory->insert(QString(action.character)); return true;
    case EditorKeyAction::Pass: return false;
    case EditorKeyAction::Commit: {
        const MemoryMapCell edited = editCell_;
        CommitEdit();
        SetCurrentCell(CellAfterEnter(edited));
        return true;
    }
    case EditorKeyAction::Cancel: CancelEdit(); return true;
    case EditorKeyAction::Discard: return true;
    }
    return true;
}

// ---- buttons and window events ---------------------------------------------------

void frmMemoryMap::cmdOKClick()
{
    CommitEdit();
    sheet_->Store(state_.RadioImage);
    emit ImageWritten();
    Unload();
}

bool frmMemoryMap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == msgMemory && event->type() == QEvent::KeyPress)
        return OnGridKey(static_cast<QKeyEvent *>(event));
    if (watched == txtMemory) {
        if (event->type() == QEvent::KeyPress && editing_)
            return OnEditorKey(static_cast<QKeyEvent *>(event));
        // The middle button pastes the selection on X11.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
            return true;
        if (event->type() == QEvent::FocusOut && !IsFocusLossOfTheWindow(static_cast<QFocusEvent *>(event)))
            CommitEdit();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
