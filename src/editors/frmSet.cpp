/*
 * Shows a set of radio options as drop-down lists and one check box, and writes the choices back
 * to RadioImage only when the first button is clicked. The constructor builds the controls, fills
 * the lists, sets the captions, picks a font that fits and then selects the entries held in the
 * image. The geometry is set in resizeEvent, which relies on that font being settled. While the
 * window is open the choices live in the controls alone; list indexes, not texts, travel between
 * them and the image. The second button closes without storing.
 */
#include "editors/frmSet.h"

#include "editors/CaptionOnFrameLineStyle.h"
#include "editors/Twips.h"
#include "model/ProgramState.h"
#include "options/OptionTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {
using namespace OptionSetting;

// The layout in twips. The settings sit in the borderless Frame1 at (120, 0)
// on the panel; their positions are relative to it (Frame2's to Frame2).
constexpr int kWindowWidth = 6885;
constexpr int kWindowHeight = 4560;
// Offsets add up through the parents: a list in Frame2 at x 1680 stands 120 + 3480 + 1680 = 5280
// twips from the panel's left edge.
constexpr QPoint kFrame1At(120, 0);
constexpr QSize kFrame1Size(6495, 3240);
constexpr int kSetLabelX = 120;
constexpr int kSetLabelWidth = 1200; // up to the list
constexpr int kListX = 1320;
constexpr int kListWidth = 1600;
// Row i of the left column starts at 240 + 360 * i twips, so row 3 is at 1320.
constexpr int kFirstRowY = 240;
constexpr int kSetRowPitch = 360;
constexpr QRect kFrame2(3480, 120, 2895, 2295);
// The label starts at 120 and ends at 1620, which leaves 60 twips before the list.
constexpr int kVoxLabelWidth = 1500; // up to the lists at 1680
constexpr int kVoxListX = 1680;
constexpr int kVoxListWidth = 975;
constexpr int kVoxGainY = 840;
constexpr int kVoxDelayY = 1200;
constexpr int kCheckY = 1680;
constexpr int kCheckWidth = 2655;
constexpr int kDisplayLabelX = 3600;
constexpr int kDisplayLabelWidth = 1020; // up to the list at 4680
constexpr QPoint kDisplayListAt(4680, 2760);
constexpr int kDisplayListWidth = 1455;
// The buttons are children of Picture1, not of Frame1, and stand below Frame1's lower edge at 3240
// twips.
constexpr QRect kOk(1800, 3480, 975, 375);
constexpr QRect kCancel(3720, 3480, 975, 375);
constexpr int kMargin = 120; // around the controls when the window must grow

constexpr qreal kSetSmallestPointSize = 7;
} // namespace

frmSet::frmSet(ProgramState &state, QWidget *parent)
    : ChildWindow(Frame::Fixed, EscapeKey::Closes, parent), state_(state)
{
    setObjectName(QStringLiteral("frmSet"));
    // Choices that were not stored go with the window when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow();
    // The order matters from here: the captions rename entries that must already exist, and the
    // image's indexes can only be selected in filled lists.
    FillLists();
    RefreshSetFace();
    UseFontThatFitsTheCaptions();
    LoadFromImage();
}

int frmSet::Twips(int twips) const { return TwipsToPixels(this, twips); }

// Creates the controls without placing or captioning them. Parents are set here and decide which
// origin the twips in resizeEvent count from.
void frmSet::BuildWindow()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Frame1 = new QWidget(Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *captionStyle = new CaptionOnFrameLineStyle;
    // A widget does not take ownership of a style given to setStyle, so the style is parented to
    // the frame and is deleted along with it.
    captionStyle->setParent(Frame2);
    Frame2->setStyle(captionStyle);

    for (int i = 0; i < ListCount; ++i) {
        // The two VOX lists belong inside the group box; the other lists sit directly on Frame1.
        QWidget *holder = (i == VoxGain || i == VoxDelay) ? static_cast<QWidget *>(Frame2) : Frame1;
        auto *label = new QLabel(holder);
        label->setObjectName(QStringLiteral("LblSet%1").arg(i));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        LblSet[static_cast<size_t>(i)] = label;
        auto *list = new QComboBox(holder);
        list->setObjectName(QStringLiteral("CboSet%1").arg(i));
        // Only the lists and the check box are filtered. The buttons keep their own handling of
        // Enter.
        list->installEventFilter(this);
        label->setBuddy(list); // a screen reader names the list by its label
        CboSet[static_cast<size_t>(i)] = list;
    }
    ChkSet1 = new QCheckBox(Frame2);
    ChkSet1->setObjectName(QStringLiteral("ChkSet1"));
    ChkSet1->installEventFilter(this);

    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(Picture1);
        button->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Enter on a focused button presses it.
        button->setAutoDefault(true);
        // The button's number is captured by value, because the loop variable is gone by the time
        // of a click.
        connect(button, &QPushButton::clicked, this, [this, i] { Command1Click(i); });
        Command1[static_cast<size_t>(i)] = button;
    }

    // Top to bottom, the left column before the right one.
    QWidget *previous = nullptr;
    // Links each control to the one before it; the first call has no predecessor and only
    // remembers its control.
    auto chain = [&previous](QWidget *next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (int i = SquelchLevel; i <= VoxDelay; ++i)
        chain(CboSet[static_cast<size_t>(i)]);
    chain(ChkSet1);
    // The display list comes after the check box because it stands below Frame2, so its turn does
    // not follow its index.
    chain(CboSet[ChannelDisplay]);
    chain(Command1[0]);
    chain(Command1[1]);
    setFocusProxy(CboSet[SquelchLevel]);

    // Never smaller than the controls, should a child window's frame take
    // more than the twips allow for.
    setMinimumSize(Twips(kFrame1At.x() + kFrame2.x() + kFrame2.width() + kMargin),
                   Twips(kOk.y() + kOk.height() + kMargin));
    resize(Twips(kWindowWidth), Twips(kWindowHeight));
}

// Appends entries without clearing, so a second call would double every list. A change of language
// goes through RefreshSetFace instead.
void frmSet::FillLists()
{
    for (int i = 0; i < ListCount; ++i)
        CboSet[static_cast<size_t>(i)]->addItems(OptionEntries(i, state_.LanguageIndex));
}

// Puts every caption into the current language. Entries are renamed in place rather than refilled,
// which keeps each list's current index and so the choices not yet stored.
void frmSet::RefreshSetFace()
{
    const int language = state_.LanguageIndex;
    setWindowTitle(OptionsWindowCaption(language));
    Command1[0]->setText(OptionsOkCaption(language));
    Command1[1]->setText(OptionsCancelCaption(language));
    Frame2->setTitle(OptionsVoxFrameCaption(language));
    for (int i = 0; i < ListCount; ++i) {
        LblSet[static_cast<size_t>(i)]->setText(OptionLabel(i, language));
        // Lists whose entries are the same in both languages keep the texts from FillLists.
        if (!OptionEntriesFollowLanguage(i))
            continue;
        QComboBox *list = CboSet[static_cast<size_t>(i)];
        const QStringList entries = OptionEntries(i, language);
        // Stops at the shorter of the two, so a difference in length neither adds an entry nor
        // reads past the new texts.
        for (int entry = 0; entry < list->count() && entry < entries.size(); ++entry)
            list->setItemText(entry, entries[entry]);
    }
    ChkSet1->setText(OptionLabel(VoxInhibitOnReceive, language));
}

// The widths are fixed in twips; the window's font shrinks (down to 7 points)
// until every caption and list entry of either language fits its control, so
// a language switch never needs a larger one.
void frmSet::UseFontThatFitsTheCaptions()
{
    // Asks the style how much of a list of the given width is left for text once the arrow and
    // frame are taken off, less 4 pixels to spare. The list itself need not be placed yet.
    auto listTextRoom = [](QComboBox *list, int width) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.rect = QRect(0, 0, width, list->sizeHint().height());
        return list->style()
                   ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                   .width()
            - 4;
    };
    QStyleOptionButton checkOption;
    checkOption.initFrom(ChkSet1);
    // The check box's text shares its width with the indicator and the gap after it, so both are
    // added to the text width before comparing, with 2 pixels to spare.
    const int checkIndicator = ChkSet1->style()->pixelMetric(QStyle::PM_IndicatorWidth, &checkOption, ChkSet1)
        + ChkSet1->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &checkOption, ChkSet1) + 2;

    // Tests a candidate font without applying it to any control. The first text that is too wide,
    // in either language, rejects the font. At 96 DPI a left column label has 1200 twips, or 80
    // pixels.
    auto fits = [&](const QFont &font) {
        const QFontMetrics metrics(font);
        for (int language = 0; language <= 1; ++language) {
            for (int i = 0; i < ListCount; ++i) {
                // The room for labels and lists must match the widths resizeEvent passes to place,
                // hence the shared constants.
                const int labelRoom = i == VoxGain || i == VoxDelay ? kVoxLabelWidth
                    : i == ChannelDisplay                           ? kDisplayLabelWidth
                                                                    : kSetLabelWidth;
                if (metrics.horizontalAdvance(OptionLabel(i, language)) > Twips(labelRoom))
                    return false;
                const int listWidth = i == VoxGain || i == VoxDelay ? kVoxListWidth
                    : i == ChannelDisplay                           ? kDisplayListWidth
                                                                    : kListWidth;
                const int room = listTextRoom(CboSet[static_cast<size_t>(i)], Twips(listWidth));
                for (const QString &entry : OptionEntries(i, language)) {
                    if (metrics.horizontalAdvance(entry) > room)
                        return false;
                }
            }
            if (metrics.horizontalAdvance(OptionLabel(VoxInhibitOnReceive, language)) + checkIndicator
                > Twips(kCheckWidth))
                return false;
        }
        return true;
    };

    QFont font = this->font();
    // A font set in pixels reports a point size of -1; the search then starts from 9 points.
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    font.setPointSizeF(size);
    // Goes down in half points: from 9 it tries 9, 8.5, 8 and 7.5, then takes 7 without testing
    // it. A font already at 7 points or less keeps its size.
    while (size > kSetSmallestPointSize && !fits(font)) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    // The controls inherit the window's font, so this one call reaches them all.
    setFont(font);
}

// Recomputes all positions from the constants on every resize; only Picture1 follows the window's
// size, while the controls keep their places.
void frmSet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Picture1->setGeometry(rect());

    // Controls are placed here, after the font is known: lists take the
    // height their font needs, labels are centred on them.
    const int listHeight = CboSet[0]->sizeHint().height();
    // Positions are relative to the control's own parent. The label gets the list's top and
    // height, and its vertical centring then lines up the two texts.
    auto place = [&](int i, int labelX, int labelWidth, QPoint listAt, int listWidth) {
        CboSet[static_cast<size_t>(i)]->setGeometry(Twips(listAt.x()), Twips(listAt.y()), Twips(listWidth),
                                                    listHeight);
        LblSet[static_cast<size_t>(i)]->setGeometry(Twips(labelX), Twips(listAt.y()), Twips(labelWidth),
                                                    listHeight);
    };
    Frame1->setGeometry(Twips(kFrame1At.x()), Twips(kFrame1At.y()), Twips(kFrame1Size.width()),
                        Twips(kFrame1Size.height()));
    // The list's index doubles as its row number, so reordering these options also moves them on
    // screen.
    for (int i = SquelchLevel; i <= WorkMode; ++i) {
        const int y = kFirstRowY + kSetRowPitch * i;
        place(i, kSetLabelX, kSetLabelWidth, QPoint(kListX, y), kListWidth);
    }
    Frame2->setGeometry(Twips(kFrame2.x()), Twips(kFrame2.y()), Twips(kFrame2.width()),
                        Twips(kFrame2.height()));
    place(VoxGain, kSetLabelX, kVoxLabelWidth, QPoint(kVoxListX, kVoxGainY), kVoxListWidth);
    place(VoxDelay, kSetLabelX, kVoxLabelWidth, QPoint(kVoxListX, kVoxDelayY), kVoxListWidth);
    ChkSet1->setGeometry(Twips(kSetLabelX), Twips(kCheckY), Twips(kCheckWidth), ChkSet1->sizeHint().height());
    place(ChannelDisplay, kDisplayLabelX, kDisplayLabelWidth, kDisplayListAt, kDisplayListWidth);
    auto placeButton = [this](QPushButton *button, QRect twips) {
        button->setGeometry(Twips(twips.x()), Twips(twips.y()), Twips(twips.width()), Twips(twips.height()));
    };
    placeButton(Command1[0], kOk);
    placeButton(Command1[1], kCancel);
}

// Selects what the image holds, so the lists must be filled first: an index set on an empty list
// selects nothing.
void frmSet::LoadFromImage()
{
    const OptionIndexes indexes = LoadOptionalFeatures(state_.RadioImage);
    for (int i = 0; i < ListCount; ++i)
        CboSet[static_cast<size_t>(i)]->setCurrentIndex(indexes[static_cast<size_t>(i)]);
    // The check box has a slot in the same array as the lists, where 1 means checked.
    ChkSet1->setChecked(indexes[VoxInhibitOnReceive] == 1);
}

// The reverse of LoadFromImage, using the same slots. It runs only for the first button, so the
// image stays untouched until then.
void frmSet::StoreToImage()
{
    // Starts from zeros, so a slot that no control fills is passed on as 0.
    OptionIndexes indexes{};
    for (int i = 0; i < ListCount; ++i)
        indexes[static_cast<size_t>(i)] = CboSet[static_cast<size_t>(i)]->currentIndex();
    indexes[VoxInhibitOnReceive] = ChkSet1->isChecked() ? 1 : 0;
    StoreOptionalFeatures(indexes, state_.RadioImage);
}

// Index 0 stores and closes, 1 only closes. Storing must come first, while the controls still hold
// the choices.
void frmSet::Command1Click(int index)
{
    if (index == 0)
        StoreToImage();
    Unload();
}

QSize frmSet::DesignedSize() const { return {Twips(kWindowWidth), Twips(kWindowHeight)}; }

QWidget *frmSet::FirstFocus() const { return CboSet[SquelchLevel]; }

bool frmSet::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a list or the check box is a Tab: focus moves on, nothing else.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, which is masked out so that both keys count.
        // Enter with Shift, Ctrl or Alt is left to the control.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab passes through this filter again, but it is not Enter, so it reaches the
            // control and moves focus along the tab order. sendEvent returns only after handling,
            // so the event can live on the stack.
            QCoreApplication::sendEvent(watched, &tab);
            // Swallows the original Enter, so the control never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
