/*
 * Runs the radio's tuning window: the tree picks an item, Run reads its value, and slider, arrow
 * buttons and text box change it until OK saves it or Cancel leaves it. The slider is the hub:
 * arrows and text feed it, and its change handler updates both and passes the value to session_.
 * The session's signals come back to switch captions and lock or free the selections. action_,
 * valueLive_ and answeredFrames_ remember what was under way, so a failure can be worded to fit.
 * Closing in the middle of an exchange only sets closeWhenIdle_; the window goes once the session
 * is idle.
 */
#include "linkdiagnosis/PortDiagnosis.h"
#include "childwindow/AccessibleNames.h"
#include "childwindow/ChildWindow.h"
#include "linkdiagnosis/SessionDiagnosis.h"
#include "testmodewindow/frmTestMode.h"

#include "link/HandshakeSetting.h"
#include "model/ProgramState.h"
#include "testmode/TuningFrames.h"
#include "testmodewindow/UpDownControl.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTreeWidthTwips = 1815;
constexpr int kSplitterWidthTwips = 120;
constexpr int kSplitterMinimumTwips = 1500;
constexpr int kPaneGapTwips = 60;       // the right pane starts this far right of the splitter
constexpr int kSplitBarInsetTwips = 20; // the drag bar is this much smaller than the handle
constexpr int kFrameMarginTwips = 120;
constexpr int kMinimumWidthTwips = 7200;
constexpr int kMinimumHeightTwips = 3600;
const int kKeyRole = Qt::UserRole;

// The tree keys "A1" ... "A6" and their captions.
struct TreeEntry {
    const char *key;
    const char *prefix; // put directly before the text (no space)
    int textId;
};
// Position and key must agree: RefreshTestFace captions child i from entry i, while
// TreeTest_NodeClick takes the item number from the digit in the key.
constexpr TreeEntry kTreeEntries[TuningItemCount] = {
    {"A1", "", TextId::RfHighPower},  {"A2", "", TextId::RfMidPower},  {"A3", "", TextId::RfLowPower},
    {"A4", "", TextId::MaxDeviation}, {"A5", "QT", TextId::Deviation}, {"A6", "DQT", TextId::Deviation},
};

// The number at the start of the text box, as the box's validation reads
// it: digits up to the first other character; none counts as 0.
int LeadingNumber(const QString &text)
{
    int value = 0;
    for (const QChar c : text) {
        // isDigit() also accepts the digits of other scripts, whose codes lie above '9'; they end
        // the number here because the subtraction below works for 0 to 9 alone.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        // The cap keeps a long run of digits from overflowing int and is still far above the
        // slider's range. "12a5" gives 12.
        value = std::min(value * 10 + (c.unicode() - '0'), 100000);
    }
    return value;
}

} // namespace

frmTestMode::frmTestMode(ProgramState &state, const QString &devicePath, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint),
      state_(state)
{
    session_.setDevicePath(devicePath);
    const HandshakeChoice handshake = LoadHandshake();
    if (!handshake.warning.isEmpty())
        qWarning("%s", qPrintable(handshake.warning));
    session_.setHandshake(handshake.letters);

    // The connections below need the controls to exist, and the opening values are set after the
    // connections, so that they already run through the handlers.
    buildControls();

    connect(TreeTest, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { TreeTest_NodeClick(current); });
    connect(CmdDev[0], &QPushButton::clicked, this, [this] { CmdDev_Click(0); });
    connect(CmdDev[1], &QPushButton::clicked, this, [this] { CmdDev_Click(1); });
    connect(SldDev, &QSlider::sliderMoved, this, &frmTestMode::SldDev_Scroll);
    connect(SldDev, &QSlider::valueChanged, this, &frmTestMode::SldDev_Change);
    // An arrow click goes once round: 41 becomes 42, the slider follows, SldDev_Change sets 42 on
    // UdDev again, and the chain ends there because that is no change.
    connect(UdDev, &UpDownControl::valueChanged, SldDev, &QSlider::setValue);
    // Listening to the second button of each pair is enough: choosing the first one unchecks it,
    // which arrives here as false.
    connect(Optdev1[1], &QRadioButton::toggled, &session_, &TuningSession::setHighFrequency);
    connect(Optdev2[1], &QRadioButton::toggled, &session_, &TuningSession::setNarrow);
    connect(&session_, &TuningSession::valueRead, this, &frmTestMode::OnValueRead);
    connect(&session_, &TuningSession::adjusting, this, &frmTestMode::ShowAdjusting);
    connect(&session_, &TuningSession::idle, this, &frmTestMode::ShowIdle);
    connect(&session_, &TuningSession::failed, this, &frmTestMode::OnFailed);

    // Opening: idle captions, slider 0 of 255, Low and 25KHz, item 1 handled
    // as if clicked. The port stays closed until Run.
    RefreshTestFace();
    SldDev->setRange(0, 255);
    SldDev->setValue(0);
    UdDev->setMaximum(255);
    UdDev->setValue(0);
    Optdev1[0]->setChecked(true);
    Optdev2[0]->setChecked(true);
    TxtDev->setMaxLength(3);
    // Setting the slider to the value it already has emits nothing, so the text box gets its first
    // number here.
    TxtDev->setText(QString::number(SldDev->value()));
    PicSplit->hide();
    TreeTest->setCurrentItem(TreeTest->topLevelItem(0)->child(0));
    TreeTest_NodeClick(TreeTest->currentItem());
    ShowIdle();
}

// Closing here stops the timers and the port while the controls that the session's signals would
// reach still exist.
frmTestMode::~frmTestMode() { session_.Close(); }

// A twip is 1/1440 inch, so at 96 dpi the tree's 1815 twips become 121 pixels and the splitter's
// 120 become 8.
int frmTestMode::twips(int value) const { return qRound(value * logicalDpiX() / 1440.0); }

// Creates the controls without their translated captions, which RefreshTestFace fills in. The two
// panes and the splitter belong to no layout: placePanes positions them, and the event filters
// installed here handle resizing, dragging and the text box's keys.
void frmTestMode::buildControls()
{
    PicTree = new QWidget(this);
    PicTree->setObjectName(QStringLiteral("PicTree"));
    TreeTest = new QTreeWidget(PicTree);
    TreeTest->setObjectName(QStringLiteral("TreeTest"));
    TreeTest->setHeaderHidden(true);
    TreeTest->setIndentation(12); // the captions fit the tree's 1815 twips
    TreeTest->setColumnCount(1);
    auto *root = new QTreeWidgetItem(TreeTest);
    root->setData(0, kKeyRole, QStringLiteral("Root"));
    // The children are added in table order, on which RefreshTestFace relies when it captions them
    // by index.
    for (const TreeEntry &entry : kTreeEntries) {
        auto *node = new QTreeWidgetItem(root);
        node->setData(0, kKeyRole, QString::fromLatin1(entry.key));
    }
    root->setExpanded(true);
    PicTree->installEventFilter(this);

    PicTest = new QWidget(this);
    PicTest->setObjectName(QStringLiteral("PicTest"));
    FraDev = new QGroupBox(PicTest);
    FraDev->setObjectName(QStringLiteral("FraDev"));
    FraDev->installEventFilter(this);

    fraDev1 = new QGroupBox(FraDev);
    fraDev1->setObjectName(QStringLiteral("fraDev1"));
    fraDev2 = new QGroupBox(FraDev);
    fraDev2->setObjectName(QStringLiteral("fraDev2"));
    // Radio buttons exclude one another within the same parent, so the two group boxes keep
    // frequency and bandwidth as independent pairs.
    for (int i = 0; i < 2; ++i) {
        Optdev1[i] = new QRadioButton(fraDev1);
        Optdev1[i]->setObjectName(QStringLiteral("Optdev1(%1)").arg(i));
        Optdev2[i] = new QRadioButton(fraDev2);
        Optdev2[i]->setObjectName(QStringLiteral("Optdev2(%1)").arg(i));
    }
    auto *frequencies = new QHBoxLayout(fraDev1);
    frequencies->addWidget(Optdev1[0]);
    frequencies->addWidget(Optdev1[1]);
    auto *bandwidths = new QHBoxLayout(fraDev2);
    bandwidths->addWidget(Optdev2[0]);
    bandwidths->addWidget(Optdev2[1]);

    fraDev3 = new QGroupBox(FraDev);
    fraDev3->setObjectName(QStringLiteral("fraDev3"));
    for (int i = 0; i < 3; ++i) {
        LblDev[i] = new QLabel(fraDev3);
        LblDev[i]->setObjectName(QStringLiteral("LblDev(%1)").arg(i));
    }
    SldDev = new QSlider(Qt::Horizontal, fraDev3);
    SldDev->setObjectName(QStringLiteral("SldDev"));
    SldDev->setTracking(false); // valueChanged once the thumb is let go
    SldDev->setSingleStep(1);
    SldDev->setPageStep(5);
    TxtDev = new QLineEdit(fraDev3);
    TxtDev->setObjectName(QStringLiteral("TxtDev"));
    TxtDev->setFixedWidth(TxtDev->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    TxtDev->installEventFilter(this);
    LblDev[2]->setBuddy(TxtDev); // a screen reader names the field by its label
    UdDev = new UpDownControl(fraDev3);
    UdDev->setObjectName(QStringLiteral("UdDev"));
    UdDev->setFixedHeight(TxtDev->sizeHint().height());
    auto *values = new QGridLayout(fraDev3);
    values->addWidget(LblDev[0], 0, 0);
    values->addWidget(SldDev, 0, 1);
    values->addWidget(LblDev[1], 0, 2);
    auto *data = new QHBoxLayout;
    data->addStretch();
    data->addWidget(LblDev[2]);
    data->addWidget(TxtDev);
    data->addWidget(UdDev);
    data->setSpacing(2);
    values->addLayout(data, 1, 0, 1, 3);
    values->setColumnStretch(1, 1);

    for (int i = 0; i < 2; ++i) {
        CmdDev[i] = new QPushButton(FraDev);
        CmdDev[i]->setObjectName(QStringLiteral("CmdDev(%1)").arg(i));
        // Push buttons in a dialog are auto-default, so Enter pressed in another control could
        // otherwise click Run or OK.
        CmdDev[i]->setAutoDefault(false);
    }
    auto *options = new QHBoxLayout;
    options->addWidget(fraDev1);
    options->addWidget(fraDev2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdDev[0]);
    buttons->addWidget(CmdDev[1]);
    auto *frame = new QVBoxLayout(FraDev);
    frame->addLayout(options);
    frame->addWidget(fraDev3);
    frame->addStretch();
    frame->addLayout(buttons);

    // The handle is a label without text or picture: it shows just the resize cursor and takes the
    // mouse. The grey PicSplit is what the user sees moving during a drag.
    ImgSplit = new QLabel(this);
    ImgSplit->setObjectName(QStringLiteral("ImgSplit"));
    ImgSplit->setCursor(Qt::SizeHorCursor);
    ImgSplit->installEventFilter(this);
    PicSplit = new QWidget(this);
    PicSplit->setObjectName(QStringLiteral("PicSplit"));
    PicSplit->setAutoFillBackground(true);
    QPalette grey = PicSplit->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    PicSplit->setPalette(grey);
}

// Sets every caption from the current language. It can run again at any time: it reads adjusting_
// to choose between OK/Cancel and Run/Close, so a refresh while a value is being adjusted keeps
// the right pair.
void frmTestMode::RefreshTestFace()
{
    setWindowTitle(state_.LoadText(TextId::TestModeName));
    QTreeWidgetItem *root = TreeTest->topLevelItem(0);
    root->setText(0, state_.LoadText(TextId::TuningItems));
    for (int i = 0; i < TuningItemCount; ++i)
        root->child(i)->setText(
            0, QString::fromLatin1(kTreeEntries[i].prefix) + state_.LoadText(kTreeEntries[i].textId));
    // The constructor calls this before an item is selected; the title then comes from
    // TreeTest_NodeClick.
    if (TreeTest->currentItem())
        FraDev->setTitle(TreeTest->currentItem()->text(0));
    fraDev1->setTitle(state_.LoadText(TextId::TestFrequency));
    Optdev1[0]->setText(state_.LoadText(TextId::Low));
    Optdev1[1]->setText(state_.LoadText(TextId::High));
    fraDev2->setTitle(state_.LoadText(TextId::HeaderBandwidth));
    Optdev2[0]->setText(QStringLiteral("25KHz"));
    Optdev2[1]->setText(QStringLiteral("12.5KHz"));
    LblDev[0]->setText(state_.LoadText(TextId::Minimum));
    LblDev[1]->setText(state_.LoadText(TextId::Maximum));
    LblDev[2]->setText(state_.LoadText(TextId::Data) + QStringLiteral("  :"));
    TreeTest->setAccessibleName(root->text(0));
    SldDev->setAccessibleName(state_.LoadText(TextId::Data));
    CmdDev[0]->setText(state_.LoadText(adjusting_ ? TextId::Ok : TextId::Run));
    CmdDev[1]->setText(state_.LoadText(adjusting_ ? TextId::Cancel : TextId::CloseWindow));
    NameControlsForScreenReaders(this);
}

void frmTestMode::showEvent(QShowEvent *event)
{
    // Sized to what the controls need, at least the layout's twips; the tree
    // starts 1815 twips wide.
    const int margin = twips(kFrameMarginTwips);
    const QSize frame = FraDev->sizeHint();
    // At 96 dpi the minimum is 480 pixels, and tree, gap and margins take 125 + 16 of them, so a
    // frame wider than 339 pixels makes the window grow.
    const int width = std::max(twips(kMinimumWidthTwips),
                               twips(kTreeWidthTwips + kPaneGapTwips) + frame.width() + 2 * margin);
    const int height = std::max(twips(kMinimumHeightTwips), frame.height() + 2 * margin);
    setFixedSize(width, height);
    placePanes(twips(kTreeWidthTwips));
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// Lays out tree, handle and right pane for a given tree width. It runs when the window is shown
// and again when a splitter drag ends.
void frmTestMode::placePanes(int treeWidth)
{
    const int h = height();
    PicTree->setGeometry(0, 0, treeWidth, h);
    ImgSplit->setGeometry(treeWidth, 0, twips(kSplitterWidthTwips), h);
    const int testLeft = treeWidth + twips(kPaneGapTwips);
    PicTest->setGeometry(testLeft, 0, std::max(0, width() - testLeft), h);
    // The frame keeps the size its controls need; a narrow pane clips it.
    const int margin = twips(kFrameMarginTwips);
    const QSize least = FraDev->minimumSizeHint();
    FraDev->setGeometry(margin, margin, std::max(least.width(), PicTest->width() - 2 * margin),
                        std::max(least.height(), h - 2 * margin));
    // The pane starts 60 twips after the handle's left edge but the handle is 120 wide, so they
    // overlap; the handle must lie on top to get the mouse there.
    ImgSplit->raise();
}

// Returning true swallows the event; returning false, or falling through to the base class, lets
// the control handle it as usual.
bool frmTestMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PicTree && event->type() == QEvent::Resize) {
        TreeTest->setGeometry(PicTree->rect());
    } else if (watched == ImgSplit) {
        if (splitterMouse(event))
            return true;
    } else if (watched == TxtDev) {
        switch (event->type()) {
        // The result goes straight back: true drops the key, false lets the line edit process it.
        case QEvent::KeyPress: return TxtDev_KeyPress(static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            // After the mouse press that gave the focus has placed the cursor.
            QTimer::singleShot(0, TxtDev, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut: ValidateTxtDev(); break;
        default: break;
        }
    } else if (watched == FraDev && event->type() == QEvent::MouseButtonPress) {
        // Clicking the frame's empty area does not take the focus from the text box, so no
        // FocusOut would come; the typed number is taken over here instead.
        ValidateTxtDev();
    }
    return QDialog::eventFilter(watched, event);
}

// Moves only the grey bar while the button is held; the panes are laid out once, on release. Moves
// and releases without a preceding press are passed on.
bool frmTestMode::splitterMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QRect handle = ImgSplit->geometry();
        const int inset = twips(kSplitBarInsetTwips);
        PicSplit->setGeometry(handle.x(), handle.y(), handle.width() - inset, handle.height() - inset);
        PicSplit->show();
        PicSplit->raise();
        splitterDragging_ = true;
        return true;
    }
    case QEvent::MouseMove: {
        if (!splitterDragging_)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The handle stays put during the drag, so its x plus the pointer's offset is the
        // pointer's place in the window: a handle at 121 with the pointer at 50 gives 171.
        int position = ImgSplit->x() + qRound(mouse->position().x());
        const int rightLimit = PicTest->x() + PicTest->width() - twips(kSplitterWidthTwips);
        if (position < twips(kSplitterMinimumTwips))
            position = twips(kSplitterMinimumTwips);
        // Checked last, so the right limit wins if a very narrow window makes the two limits
        // cross. It keeps one handle's width free at the window's edge.
        if (position >= rightLimit)
            position = rightLimit;
        PicSplit->move(position, PicSplit->y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!splitterDragging_)
            return false;
        // After a press without any move the bar still has the handle's x, so the panes stay where
        // they were.
        placePanes(PicSplit->x());
        PicSplit->hide();
        splitterDragging_ = false;
        return true;
    }
    default: return false;
    }
}

// Takes the item number from the node's key, so "A3" gives 3, while "Root" fails the length test
// and keeps item 1. For the root, the delayed selection brings this method round a second time
// with the first child. A null node, which Qt reports when nothing is current, changes nothing.
void frmTestMode::TreeTest_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString key = node->data(0, kKeyRole).toString();
    int item = 1;
    if (key.size() == 2 && key.at(0) == QLatin1Char('A') && key.at(1) >= QLatin1Char('1')
        && key.at(1) <= QLatin1Char('6')) {
        item = key.at(1).unicode() - '0';
    } else {
        // The root stands for the first item. The selection moves once the
        // tree has finished with the click that selected the root.
        node = TreeTest->topLevelItem(0)->child(0);
        QTimer::singleShot(0, TreeTest, [tree = TreeTest, node] { tree->setCurrentItem(node); });
    }
    session_.setTuningItem(item);
    const int maximum = TuningMaximum(item);
    // Qt's slider clamps its value to the new maximum and reports the change.
    SldDev->setMaximum(maximum);
    UdDev->setMaximum(maximum);
    PicTest->setVisible(true);
    FraDev->setTitle(node->text(0));
}

// Both buttons change meaning with the session's state, which is asked directly instead of being
// read from the captions: between Run and the first value the captions still say Run and Close,
// but the session is no longer idle.
void frmTestMode::CmdDev_Click(int index)
{
    const bool idle = session_.TestState() == TuningSession::Idle;
    if (index == 0) {
        if (idle) {
            action_ = Action::Run;
            // Restarts the count of answered frames for the link diagnosis: a successful read sets
            // it to 2, and each finished adjust adds one.
            answeredFrames_ = 0;
            session_.Run();
        } else if (session_.Save()) { // does nothing until a value has been read
            // Recorded only if the sequence started, so a click during the read leaves the action
            // at Run and a failure is still reported as a read.
            action_ = Action::Save;
        }
    } else {
        if (idle)
            done(QDialog::Rejected);
        else if (session_.Cancel())
            action_ = Action::Cancel;
    }
}

// While the thumb is dragged only the text follows; tracking is off, so the value reaches the
// session through SldDev_Change when the thumb is released.
void frmTestMode::SldDev_Scroll(int value) { TxtDev->setText(QString::number(value)); }

// The one place where a changed value goes on to the session, whether it came from the thumb, the
// arrows, the text box, a read or a smaller maximum.
void frmTestMode::SldDev_Change(int value)
{
    TxtDev->setText(QString::number(value));
    UdDev->setValue(value);
    if (adjusting_)
        action_ = Action::Adjust;
    session_.SetValue(value);
}

// Turns the typed text into the slider's value; typing alone sends nothing. With a maximum of 255,
// "300" becomes 255 in box and slider, and an empty box counts as 0. Text within the range is
// rewritten only through SldDev_Change, so "007" stays as typed if the slider is already at 7.
void frmTestMode::ValidateTxtDev()
{
    int value = LeadingNumber(TxtDev->text());
    if (value > SldDev->maximum()) {
        value = SldDev->maximum();
        TxtDev->setText(QString::number(value));
    }
    SldDev->setValue(value);
}

bool frmTestMode::TxtDev_KeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ValidateTxtDev(); return true;
    // Puts the value last read back into the box alone; slider and session follow at the next
    // validation. After reading 80 and adjusting to 95, Escape shows 80, and leaving the box then
    // moves the slider to 80. Swallowing the key also keeps it from reaching keyPressEvent, which
    // would cancel.
    case Qt::Key_Escape: TxtDev->setText(QString::number(session_.RadioValue())); return true;
    case Qt::Key_Backspace: return false;
    default: break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier))
        return false; // cursor keys, Delete, Tab and shortcuts work as usual
    // Swallows every printable key but 0 to 9. Pasted text does not pass this test, which is why
    // validation reads through LeadingNumber.
    return !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'));
}

// Ctrl+W is the window's own here, not a shortcut of the main window's menus.
bool frmTestMode::event(QEvent *event) { return ClaimCloseKey(event) || QDialog::event(event); }

void frmTestMode::keyPressEvent(QKeyEvent *event)
{
    // Escape does what the right button does: closes the window while idle,
    // cancels once a value has been read; it never leaves the radio in its
    // test state by closing the window. Ctrl+W does the same.
    if ((event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        || event->matches(QKeySequence::Close)) {
        CmdDev_Click(1);
        // Returning here matters for Escape: QDialog's own handling calls reject(), which would
        // also close the window after the cancel, whereas this leaves it open and idle.
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTestMode::OnValueRead(int value)
{
    // From here until ShowIdle the radio runs at a test value, and a failure message has to say
    // so.
    valueLive_ = true;
    answeredFrames_ = 2; // the handshake and the read
    SldDev->setValue(value);
    // Set explicitly because the slider emits nothing when the value read equals the one it
    // already shows; the box could then keep other text.
    TxtDev->setText(QString::number(SldDev->value()));
    UdDev->setValue(SldDev->value());
}

void frmTestMode::ShowAdjusting()
{
    // The first call after a read finds adjusting_ still false and counts nothing; later calls
    // report a finished adjust. A read and one adjust therefore make 3.
    if (adjusting_ && action_ == Action::Adjust)
        ++answeredFrames_;
    adjusting_ = true;
    if (closeWhenIdle_ && session_.Cancel()) // the close box came during the read
        action_ = Action::Cancel;
    CmdDev[0]->setText(state_.LoadText(TextId::Ok));
    CmdDev[1]->setText(state_.LoadText(TextId::Cancel));
    // Frames are built from the current selections, so item, frequency and bandwidth must not
    // change while the radio is being adjusted.
    TreeTest->setEnabled(false);
    fraDev1->setEnabled(false);
    fraDev2->setEnabled(false);
}

void frmTestMode::ShowIdle()
{
    adjusting_ = false;
    // The session emits failed() before idle(), so OnFailed still sees the flag set when it words
    // its message.
    valueLive_ = false;
    CmdDev[0]->setText(state_.LoadText(TextId::Run));
    CmdDev[1]->setText(state_.LoadText(TextId::CloseWindow));
    TreeTest->setEnabled(true);
    fraDev1->setEnabled(true);
    fraDev2->setEnabled(true);
    // Completes a close that reject() had to put off, after a finished cancel or save as well as
    // after a failed exchange.
    if (closeWhenIdle_)
        done(QDialog::Rejected);
}

void frmTestMode::OnFailed(TuningSession::Failure reason, const QString &message)
{
    if (reason == TuningSession::Failure::OpenError) {
        // The port's own text, then what the system tells about why.
        const QString why = FindingsText(
            DiagnoseOpenFailure(session_.devicePath(), SystemPaths::Real(), state_.LanguageIndex),
            state_.LanguageIndex);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ZQ-P3"),
                        why.isEmpty() ? message : message + QStringLiteral("\n\n") + why, QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    // Shown without waiting for it, so that the session reaches idle first;
    // over the main window when this one is closing.
    QWidget *parent = closeWhenIdle_ && parentWidget() ? parentWidget() : this;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("ZQ-P3"), FailureText(reason, message),
                                QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("TuningFailed"));
    // No pointer to the box is kept; without this each closed message would live on until its
    // parent is destroyed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Builds the message from up to four parts: what failed, why, the likely causes if there are any,
// and a note on the value the radio still runs at.
QString frmTestMode::FailureText(TuningSession::Failure reason, const QString &message) const
{
    const int lang = state_.LanguageIndex;
    QString why;
    QList<LinkFinding> findings;
    switch (reason) {
    case TuningSession::Failure::PortError:
        why = LoadText(lang, TextId::TuningPortFailed).arg(message);
        findings = DiagnoseDeviceTrouble(session_.devicePath(), SystemPaths::Real(), lang);
        break;
    case TuningSession::Failure::IncompleteAnswer:
        why = LoadText(lang, TextId::TuningShortAnswer);
        findings = {DiagnoseLineAnswer(session_.devicePath(), LineAnswer::Nothing, answeredFrames_, lang)};
        break;
    case TuningSession::Failure::NoAnswer:
    // OnFailed deals with an open error by itself and returns, so this label just completes the
    // switch.
    case TuningSession::Failure::OpenError:
        why = LoadText(lang, TextId::TuningNoAnswer);
        findings = {DiagnoseLineAnswer(session_.devicePath(), LineAnswer::Nothing, answeredFrames_, lang)};
        break;
    }
    const QString value = QString::number(session_.lastSentValue());
    QString text;
    // Until a value has been read, any failure counts as a failed read, whatever action_ holds.
    switch (valueLive_ ? action_ : Action::Run) {
    case Action::Run: text = LoadText(lang, TextId::TuningReadFailed).arg(why); break;
    // Both texts go into one arg() call, so a percent sign and digit inside the reason are not
    // taken for a placeholder, as they could be with chained calls.
    case Action::Adjust: text = LoadText(lang, TextId::TuningAdjustFailed).arg(why, value); break;
    case Action::Save:
        // Names the value in the box, which can differ from lastSentValue() if the save replaced
        // an adjust still in flight.
        text = LoadText(lang, TextId::TuningSaveFailed).arg(why, QString::number(session_.value()));
        break;
    case Action::Cancel: text = LoadText(lang, TextId::TuningLeaveFailed).arg(why); break;
    }
    const QString causes = FindingsText(findings, lang);
    if (!causes.isEmpty())
        text += QStringLiteral("\n\n") + causes;
    if (valueLive_)
        text += QStringLiteral("\n\n") + LoadText(lang, TextId::TuningValueStillLive).arg(value);
    return text;
}

// The close box ends up here through QDialog's close handling. If the session is busy the dialog
// stays visible, so Qt ignores the close event, and ShowIdle closes the window later.
void frmTestMode::reject()
{
    if (session_.TestState() == TuningSession::Idle) {
        QDialog::reject();
        return;
    }
    // Set before Cancel(), so that an idle() or adjusting() signal that follows finds the request
    // already recorded.
    closeWhenIdle_ = true;
    // During the read or a save or cancel sequence it ends by itself; the
    // read then goes on to a cancel (ShowAdjusting).
    if (session_.Cancel())
        action_ = Action::Cancel;
}

// The ways of closing meet here: the button while idle, reject() and the delayed close from
// ShowIdle. The port is therefore closed before the dialog hides.
void frmTestMode::done(int result)
{
    session_.Close();
    QDialog::done(result);
}
