#include "editors/FrmBatch.h"

#include "batch/BatchFields.h"
#include "batch/BatchGenerator.h"
#include "batch/BatchGrid.h"
#include "batch/BatchOptions.h"
#include "channels/FrequencyEntry.h"
#include "editors/ChannelForm.h"
#include "editors/Twips.h"
#include "model/ChannelCodec.h"
#include "model/NameAlphabet.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {
using namespace BatchFields;

// The layout in twips. Controls are placed relative to their group; groups
// and the buttons relative to the panel Picture1.
constexpr QRect kPanel(120, 120, 9255, 5535);
constexpr int kWindowExtraWidth = 480;
constexpr int kWindowExtraHeight = 600;
constexpr QRect kRangeFrame(240, 0, 8775, 375);
constexpr int kRuleY = 480;
constexpr int kRuleX = 6600;
constexpr int kColumnX = 240;
constexpr int kColumnTop = 600;
constexpr int kGroupWidth = kRuleX - kColumnX - 60;
constexpr int kTitleX = 120;
constexpr int kTitleWidth = 1060;
constexpr int kOptionX = 1200;
constexpr int kOptionWidth = 1660;
constexpr int kLabelX = 1440;
constexpr int kLabelWidth = 1420;
constexpr int kFieldX = 2880;
constexpr int kFieldWidth = 1095;
constexpr int kRandomX = 4200;
constexpr int kRandomWidth = 1500;
constexpr int kPairX = 4080;
constexpr int kPairWidth = 2100;
constexpr int kPairSecondX = 1080;
constexpr int kRangeLabelX = 600;
constexpr int kRangeLabelWidth = 820;
constexpr QPoint kOptionsAt(6720, 600);
constexpr int kOptionsLabelWidth = 1060;
constexpr int kOptionsListX = 1200;
constexpr int kOptionsPitch = 480;
constexpr int kRowPitch = 360;
constexpr QRect kApply(6840, 4920, 855, 375);
constexpr QRect kClose(8160, 4920, 855, 375);

constexpr qreal kSmallestPointSize = 7;

// The option lists from top to bottom: TX Power, W/N, Scan Add, Beat Shift,
// BCL, VOX, OPTION.
constexpr std::array<int, BatchOption::Count> kOptionRows = {
    BatchOption::Power,       BatchOption::Bandwidth, BatchOption::ScanAdd,         BatchOption::BeatShift,
    BatchOption::BusyLockout, BatchOption::Vox,       BatchOption::OptionSignalling};

bool IsEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

// The width a drop-down list needs to show the longest of texts whole.
int ListWidthFor(const QComboBox &list, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(text));
    QStyleOptionComboBox option;
    option.initFrom(&list);
    return list.style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, list.fontMetrics().height()), &list)
        .width();
}

bool IsFocusLossOfTheWindow(const QFocusEvent *event)
{
    // A list opening its popup, a message box or another window taking over
    // is not the user leaving the field.
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}

// The channel editor's grid as the batch fill sees it.
class ChannelFormCells : public BatchGrid {
public:
    ChannelFormCells(const ProgramState &state, ChannelForm &form) : state_(state), form_(&form) { }

    QString ReceiveText(int row) const override { return form_ ? form_->ReceiveText(row) : QString(); }
    QString TransmitText(int row) const override { return form_ ? form_->TransmitText(row) : QString(); }
    void SetTextMatrix(int row, int col, const QString &text) override
    {
        if (form_)
            form_->SetTextMatrix(row, col, text);
    }
    int CurrentRow() const override { return state_.CurrentRow; }
    int CurrentCol() const override { return state_.CurrentCol; }
    int LanguageIndex() const override { return state_.LanguageIndex; }

private:
    const ProgramState &state_;
    QPointer<ChannelForm> form_;
};

// A text field that selects its whole text when it is entered, by the
// keyboard or by a click, or (the name field) never selects on entry.
class TextBox : public QLineEdit {
public:
    TextBox(bool selectOnEntry, QWidget *parent) : QLineEdit(parent), selectOnEntry_(selectOnEntry)
    {
        // Typed keys pass the dialog's filter; nothing may arrive around it.
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (!selectOnEntry_) {
            deselect();
            return;
        }
        selectAll();
        // The click that gave the focus places the caret: select after it.
        selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        if (selectOnRelease_) {
            selectOnRelease_ = false;
            selectAll();
        }
    }

private:
    bool selectOnEntry_;
    bool selectOnRelease_ = false;
};

QLabel *MakeLabel(QWidget *parent, const QString &name, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (bold) {
        QFont font;
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QWidget *MakeFrame(QWidget *parent, const QString &name)
{
    auto *frame = new QWidget(parent);
    frame->setObjectName(name);
    return frame;
}

QRadioButton *MakeOption(QWidget *parent, const QString &name)
{
    auto *option = new QRadioButton(parent);
    option->setObjectName(name);
    return option;
}

// Two options in a frame of their own, an independent choice.
template <size_t N>
void MakeOptionArray(std::array<QRadioButton *, N> &options, QWidget *parent, const char *name)
{
    auto *group = new QButtonGroup(parent);
    for (size_t i = 0; i < N; ++i) {
        options[i] = MakeOption(parent, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        group->addButton(options[i], static_cast<int>(i));
    }
}
} // namespace

FrmBatch::FrmBatch(ProgramState &state, ChannelForm &channels, QWidget *parent)
    : QWidget(parent), state_(state), cells_(std::make_unique<ChannelFormCells>(state, channels))
{
    setObjectName(QStringLiteral("FrmBatch"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow();
    ConnectRules();
    FillLists();
    RefreshBatchFace();
    UseFontThatFitsTheCaptions();
    PlaceControls();
    SetDefaults();
}

FrmBatch::~FrmBatch() = default;

int FrmBatch::Twips(int twips) const { return TwipsToPixels(this, twips); }

void FrmBatch::BuildWindow()
{
    // Controls are made in the order Tab visits them.
    Picture1 = MakeFrame(this, QStringLiteral("Picture1"));

    FraRange = MakeFrame(Picture1, QStringLiteral("FraRange"));
    lblBatch1[0] = MakeLabel(FraRange, QStringLiteral("lblBatch1_0"), true);
    MakeOptionArray(OptBatch1, FraRange, "OptBatch1");
    auto makeRangeField = [this](size_t i) {
        auto *field = new TextBox(true, FraRange);
        field->setObjectName(QStringLiteral("TxtBatch0_%1").arg(i));
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        TxtBatch0[i] = field;
    };
    makeRangeField(0);
    lblBatch1[1] = MakeLabel(FraRange, QStringLiteral("lblBatch1_1"));
    makeRangeField(1);

    auto makeField = [](QWidget *parent, const QString &name, int length, Qt::Alignment alignment) {
        auto *field = new TextBox(true, parent);
        field->setObjectName(name);
        field->setMaxLength(length);
        field->setAlignment(alignment | Qt::AlignVCenter);
        return field;
    };
    const Qt::Alignment right = Qt::AlignRight;

    FraReceive = MakeFrame(Picture1, QStringLiteral("FraReceive"));
    lblBatch2[0] = MakeLabel(FraReceive, QStringLiteral("lblBatch2_0"), true);
    lblBatch2[1] = MakeLabel(FraReceive, QStringLiteral("lblBatch2_1"));
    TxtBatch1[1] = makeField(FraReceive, QStringLiteral("TxtBatch1_1"), 9, right);
    Label1 = MakeLabel(FraReceive, QStringLiteral("Label1"));
    lblBatch2[2] = MakeLabel(FraReceive, QStringLiteral("lblBatch2_2"));
    TxtBatch2[1] = makeField(FraReceive, QStringLiteral("TxtBatch2_1"), 6, right);
    FraBatch2A = MakeFrame(FraReceive, QStringLiteral("FraBatch2A"));
    MakeOptionArray(OptBatch2A, FraBatch2A, "OptBatch2A");

    FraTransmit = MakeFrame(Picture1, QStringLiteral("FraTransmit"));
    lblBatch3[0] = MakeLabel(FraTransmit, QStringLiteral("lblBatch3_0"), true);
    auto *transmitGroup = new QButtonGroup(FraTransmit);
    OptBatch3[0] = MakeOption(FraTransmit, QStringLiteral("OptBatch3_0"));
    OptBatch3[1] = MakeOption(FraTransmit, QStringLiteral("OptBatch3_1"));
    TxtBatch1[2] = makeField(FraTransmit, QStringLiteral("TxtBatch1_2"), 9, right);
    FraBatch3A = MakeFrame(FraTransmit, QStringLiteral("FraBatch3A"));
    MakeOptionArray(OptBatch3A, FraBatch3A, "OptBatch3A");
    OptBatch3[2] = MakeOption(FraTransmit, QStringLiteral("OptBatch3_2"));
    for (int i = 0; i < 3; ++i)
        transmitGroup->addButton(OptBatch3[static_cast<size_t>(i)], i);
    TxtBatch1[3] = makeField(FraTransmit, QStringLiteral("TxtBatch1_3"), 9, right);
    Label2 = MakeLabel(FraTransmit, QStringLiteral("Label2"));
    lblBatch3[3] = MakeLabel(FraTransmit, QStringLiteral("lblBatch3_3"));
    TxtBatch2[2] = makeField(FraTransmit, QStringLiteral("TxtBatch2_2"), 6, right);
    FraBatch3B = MakeFrame(FraTransmit, QStringLiteral("FraBatch3B"));
    MakeOptionArray(OptBatch3B, FraBatch3B, "OptBatch3B");

    FraDecode = MakeFrame(Picture1, QStringLiteral("FraDecode"));
    lblBatch4[0] = MakeLabel(FraDecode, QStringLiteral("lblBatch4_0"), true);
    lblBatch4[1] = MakeLabel(FraDecode, QStringLiteral("lblBatch4_1"));
    CboBatch[0] = new QComboBox(FraDecode);
    CboBatch[0]->setObjectName(QStringLiteral("CboBatch_0"));
    ChkBatch4 = new QCheckBox(FraDecode);
    ChkBatch4->setObjectName(QStringLiteral("ChkBatch4"));
    lblBatch4[2] = MakeLabel(FraDecode, QStringLiteral("lblBatch4_2"));
    TxtBatch3[1] = makeField(FraDecode, QStringLiteral("TxtBatch3_1"), 2, right);
    FraBatch4A = MakeFrame(FraDecode, QStringLiteral("FraBatch4A"));
    MakeOptionArray(OptBatch4A, FraBatch4A, "OptBatch4A");

    FraEncode = MakeFrame(Picture1, QStringLiteral("FraEncode"));
    lblBatch5[0] = MakeLabel(FraEncode, QStringLiteral("lblBatch5_0"), true);
    MakeOptionArray(OptBatch5, FraEncode, "OptBatch5");
    CboBatch[1] = new QComboBox(FraEncode);
    CboBatch[1]->setObjectName(QStringLiteral("CboBatch_1"));
    ChkBatch5 = new QCheckBox(FraEncode);
    ChkBatch5->setObjectName(QStringLiteral("ChkBatch5"));
    lblBatch5[2] = MakeLabel(FraEncode, QStringLiteral("lblBatch5_2"));
    TxtBatch3[2] = makeField(FraEncode, QStringLiteral("TxtBatch3_2"), 2, right);
    FraBatch5A = MakeFrame(FraEncode, QStringLiteral("FraBatch5A"));
    MakeOptionArray(OptBatch5A, FraBatch5A, "OptBatch5A");

    FraOptions = MakeFrame(Picture1, QStringLiteral("FraOptions"));
    for (int option : kOptionRows) {
        const auto control = static_cast<size_t>(BatchOptionControl(option));
        lblBatch6[control] = MakeLabel(FraOptions, QStringLiteral("lblBatch6_%1").arg(control));
        CboBatch6[control] = new QComboBox(FraOptions);
        CboBatch6[control]->setObjectName(QStringLiteral("CboBatch6_%1").arg(control));
    }
    lblBatch7 = MakeLabel(FraOptions, QStringLiteral("lblBatch7"));
    TxtBatch7 = new TextBox(false, FraOptions);
    TxtBatch7->setObjectName(QStringLiteral("TxtBatch7"));
    TxtBatch7->setAlignment(Qt::AlignCenter);
    TxtBatch7->setMaxLength(NameAliasLength);

    for (size_t i = 0; i < 2; ++i) {
        auto *button = new QPushButton(Picture1);
        button->setObjectName(QStringLiteral("Command1_%1").arg(i));
        button->setAutoDefault(true); // Enter on a focused button presses it
        connect(button, &QPushButton::clicked, this, [this, i] { Command1Click(static_cast<int>(i)); });
        Command1[i] = button;
    }

    auto makeRule = [this](const char *name, QFrame::Shape shape) {
        auto *rule = new QFrame(Picture1);
        rule->setObjectName(QLatin1String(name));
        rule->setFrameShape(shape);
        rule->setFrameShadow(QFrame::Sunken);
        return rule;
    };
    LineHorizontal = makeRule("LineHorizontal", QFrame::HLine);
    LineVertical = makeRule("LineVertical", QFrame::VLine);

    // A screen reader names each field and list by the label beside it.
    const std::pair<QLabel *, QWidget *> named[] = {
        {lblBatch1[1], TxtBatch0[1]}, {lblBatch2[1], TxtBatch1[1]}, {lblBatch2[2], TxtBatch2[1]},
        {lblBatch3[3], TxtBatch2[2]}, {lblBatch4[1], CboBatch[0]},  {lblBatch4[2], TxtBatch3[1]},
        {lblBatch5[2], TxtBatch3[2]}, {lblBatch7, TxtBatch7},
    };
    for (const auto &[label, control] : named)
        label->setBuddy(control);
    for (int option : kOptionRows) {
        const auto control = static_cast<size_t>(BatchOptionControl(option));
        lblBatch6[control]->setBuddy(CboBatch6[control]);
    }

    // Every field, list, option and check box goes through the key filter.
    for (QWidget *child : Picture1->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child)
            || qobject_cast<QRadioButton *>(child) || qobject_cast<QCheckBox *>(child))
            child->installEventFilter(this);
    }
    Label1->setText(QStringLiteral("(5 - 1000)"));
    Label2->setText(QStringLiteral("(5 - 1000)"));
}

void FrmBatch::ConnectRules()
{
    connect(OptBatch1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RangeOptionChosen(0);
    });
    connect(OptBatch1[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RangeOptionChosen(1);
    });
    for (int i = 0; i < 3; ++i) {
        connect(OptBatch3[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                TransmitOptionChosen(i);
        });
    }
    connect(OptBatch5[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            EncodeOptionChosen(0);
    });
    connect(OptBatch5[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            EncodeOptionChosen(1);
    });
    connect(ChkBatch4, &QCheckBox::toggled, this, &FrmBatch::DecodeRandomToggled);
    connect(ChkBatch5, &QCheckBox::toggled, this, &FrmBatch::EncodeRandomToggled);

    for (QLineEdit *field :
         {TxtBatch0[0], TxtBatch0[1], TxtBatch2[1], TxtBatch2[2], TxtBatch3[1], TxtBatch3[2]})
        connect(field, &QLineEdit::textChanged, this, [this, field] { FieldChanged(field); });
}

void FrmBatch::FillLists()
{
    for (int option = 0; option < BatchOption::Count; ++option) {
        CboBatch6[static_cast<size_t>(BatchOptionControl(option))]->addItems(
            BatchOptionEntries(option, state_.LanguageIndex));
    }
    // The dialog's own copy of the tone list, taken now.
    const QStringList tones = ToneList(state_.LanguageIndex);
    for (QComboBox *list : CboBatch) {
        list->addItems(tones);
        list->setCurrentIndex(0);
    }
}

void FrmBatch::RefreshBatchFace()
{
    using namespace TextId;
    auto text = [this](int id) { return state_.LoadText(id); };
    const QString mhz = QStringLiteral("(Mhz)");
    const QString khz = QStringLiteral("(KHz)");
    const QString colon = QStringLiteral(":");
    setWindowTitle(text(BatchEditName));
    Command1[0]->setText(text(BatchApply));
    Command1[1]->setText(text(BatchClose));

    lblBatch1[0]->setText(text(Area));
    OptBatch1[0]->setText(text(All) + text(Channel));
    OptBatch1[1]->setText(text(From) + text(Channel));
    lblBatch1[1]->setText(text(To) + text(Channel));

    lblBatch2[0]->setText(text(HeaderReceive) + colon);
    lblBatch2[1]->setText(text(Incept) + text(Freq) + mhz);
    lblBatch2[2]->setText(text(Rx) + text(Step) + khz);

    lblBatch3[0]->setText(text(HeaderTransmit) + colon);
    OptBatch3[0]->setText(text(Default));
    OptBatch3[1]->setText(text(OffsetFreq) + mhz);
    OptBatch3[2]->setText(text(Incept) + text(Freq) + mhz);
    // The fields an option button names, for a screen reader.
    TxtBatch0[0]->setAccessibleName(OptBatch1[1]->text());
    TxtBatch1[2]->setAccessibleName(OptBatch3[1]->text());
    TxtBatch1[3]->setAccessibleName(OptBatch3[2]->text());
    lblBatch3[3]->setText(text(Tx) + text(Step) + khz);
    OptBatch3A[0]->setText(text(Plus));
    OptBatch3A[1]->setText(text(Minus));

    lblBatch4[0]->setText(text(DecodeTitle) + colon);
    lblBatch4[1]->setText(text(Incept));
    lblBatch4[2]->setText(text(Interval));
    ChkBatch4->setText(text(Random));

    lblBatch5[0]->setText(text(EncodeTitle) + colon);
    OptBatch5[0]->setText(text(Default));
    OptBatch5[1]->setText(text(Incept));
    lblBatch5[2]->setText(text(Interval));
    ChkBatch5->setText(text(Random));

    for (auto *pair : {&OptBatch2A, &OptBatch3B, &OptBatch4A, &OptBatch5A}) {
        (*pair)[0]->setText(text(Ascending));
        (*pair)[1]->setText(text(Descending));
    }

    for (int option = 0; option < BatchOption::Count; ++option) {
        const auto control = static_cast<size_t>(BatchOptionControl(option));
        lblBatch6[control]->setText(text(BatchOptionLabelId(option)));
        const QStringList entries = BatchOptionEntries(option, state_.LanguageIndex);
        for (int i = 0; i < CboBatch6[control]->count() && i < entries.size(); ++i)
            CboBatch6[control]->setItemText(i, entries.at(i));
    }
    lblBatch7->setText(text(HeaderAlias) + colon);
    for (QComboBox *list : CboBatch)
        list->setItemText(0, text(None));
}

// The widths are fixed in twips; the font shrinks (down to 7 points) until
// every caption fits in front of the next control and a list fits its row.
void FrmBatch::UseFontThatFitsTheCaptions()
{
    struct Room {
        QWidget *widget;
        int twips;
    };
    std::vector<Room> rooms = {
        {lblBatch1[0], kOptionX - kTitleX}, {OptBatch1[0], 4200 - kOptionX},
        {OptBatch1[1], 5640 - 4200},        {lblBatch1[1], 7800 - 6720},
        {Label1, kLabelX - kRangeLabelX},   {Label2, kLabelX - kRangeLabelX},
        {OptBatch3[0], kFieldX - kOptionX}, {OptBatch3[1], kFieldX - kOptionX},
        {OptBatch3[2], kFieldX - kOptionX}, {OptBatch5[0], kFieldX - kOptionX},
        {OptBatch5[1], kFieldX - kOptionX}, {ChkBatch4, kRandomWidth},
        {ChkBatch5, kRandomWidth},
    };
    for (QLabel *title : {lblBatch2[0], lblBatch3[0], lblBatch4[0], lblBatch5[0]})
        rooms.push_back({title, kOptionX - kTitleX});
    for (QLabel *label : {lblBatch2[1], lblBatch2[2], lblBatch3[3], lblBatch4[1], lblBatch4[2], lblBatch5[2]})
        rooms.push_back({label, kFieldX - kLabelX});
    for (auto *pair : {&OptBatch2A, &OptBatch3A, &OptBatch3B, &OptBatch4A, &OptBatch5A}) {
        rooms.push_back({(*pair)[0], kPairSecondX - 120});
        rooms.push_back({(*pair)[1], kPairWidth - kPairSecondX});
    }
    for (QLabel *label : lblBatch6) {
        if (label)
            rooms.push_back({label, kOptionsListX - kTitleX});
    }
    rooms.push_back({lblBatch7, kOptionsListX - kTitleX});

    auto fits = [&] {
        for (const Room &room : rooms) {
            if (room.widget->sizeHint().width() > Twips(room.twips))
                return false;
        }
        return CboBatch6[0]->sizeHint().height() <= Twips(kRowPitch) + 1;
    };
    QFont font = this->font();
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    while (size > kSmallestPointSize && !fits()) {
        size -= 0.5;
        font.setPointSizeF(size);
        setFont(font);
    }
}

void FrmBatch::PlaceControls()
{
    const int rowHeight =
        std::max({TxtBatch7->sizeHint().height(), OptBatch1[0]->sizeHint().height(), Twips(285)});
    const int listHeight = std::max(CboBatch6[0]->sizeHint().height(), Twips(345));
    auto place = [&](QWidget *widget, int x, int y, int width, int height = -1) {
        widget->setGeometry(Twips(x), Twips(y), Twips(width), height < 0 ? rowHeight : height);
    };
    auto placeList = [&](QComboBox *list, int x, int y, int width) {
        // A list taller than the text rows is centred on its row.
        const int top = Twips(y) - (listHeight - rowHeight) / 2;
        list->setGeometry(Twips(x), top, Twips(width), listHeight);
    };
    auto placePair = [&](QWidget *frame, std::array<QRadioButton *, 2> &pair, int y) {
        place(frame, kPairX, y, kPairWidth);
        place(pair[0], 120, 0, kPairSecondX - 120);
        place(pair[1], kPairSecondX, 0, kPairWidth - kPairSecondX);
    };
    // A group is at least as tall as its layout says and holds its controls.
    auto placeGroup = [&](QWidget *group, int x, int y, int width, int height) {
        group->setGeometry(Twips(x), Twips(y), Twips(width),
                           std::max(Twips(height), group->childrenRect().bottom() + 2));
    };

    Picture1->setGeometry(Twips(kPanel.x()), Twips(kPanel.y()), Twips(kPanel.width()),
                          Twips(kPanel.height()));

    place(lblBatch1[0], kTitleX, 120, kOptionX - kTitleX);
    place(OptBatch1[0], kOptionX, 120, 4200 - kOptionX);
    place(OptBatch1[1], 4200, 120, 5640 - 4200);
    place(TxtBatch0[0], 5640, 120, 615);
    place(lblBatch1[1], 6720, 120, 7800 - 6720);
    place(TxtBatch0[1], 7800, 120, 615);
    placeGroup(FraRange, kRangeFrame.x(), kRangeFrame.y(), kRangeFrame.width(), kRangeFrame.height());

    LineHorizontal->setGeometry(0, Twips(kRuleY) - 1, Twips(kPanel.width()), 2);
    LineVertical->setGeometry(Twips(kRuleX) - 1, Twips(kRuleY), 2, Twips(kPanel.height() - kRuleY));

    // Receive: start at 240, step at 600.
    place(lblBatch2[0], kTitleX, 0, kTitleWidth);
    place(lblBatch2[1], kLabelX, 240, kLabelWidth);
    place(TxtBatch1[1], kFieldX, 240, kFieldWidth);
    place(Label1, kRangeLabelX, 600, kRangeLabelWidth);
    place(lblBatch2[2], kLabelX, 600, kLabelWidth);
    place(TxtBatch2[1], kFieldX, 600, kFieldWidth);
    placePair(FraBatch2A, OptBatch2A, 600);
    placeGroup(FraReceive, kColumnX, kColumnTop, kGroupWidth, 855);

    // Transmit: "Default" at 120, offset at 480, own start at 840, step at 1200.
    place(lblBatch3[0], kTitleX, 120, kTitleWidth);
    place(OptBatch3[0], kOptionX, 120, kOptionWidth);
    place(OptBatch3[1], kOptionX, 480, kOptionWidth);
    place(TxtBatch1[2], kFieldX, 480, kFieldWidth);
    placePair(FraBatch3A, OptBatch3A, 480);
    place(OptBatch3[2], kOptionX, 840, kOptionWidth);
    place(TxtBatch1[3], kFieldX, 840, kFieldWidth);
    place(Label2, kRangeLabelX, 1200, kRangeLabelWidth);
    place(lblBatch3[3], kLabelX, 1200, kLabelWidth);
    place(TxtBatch2[2], kFieldX, 1200, kFieldWidth);
    placePair(FraBatch3B, OptBatch3B, 1200);
    placeGroup(FraTransmit, kColumnX, kColumnTop + 840, kGroupWidth, 1575);

    // Decode: start at 240, interval at 600.
    place(lblBatch4[0], kTitleX, 0, kTitleWidth);
    place(lblBatch4[1], kLabelX, 240, kLabelWidth);
    placeList(CboBatch[0], kFieldX, 240, kFieldWidth);
    place(ChkBatch4, kRandomX, 240, kRandomWidth);
    place(lblBatch4[2], kLabelX, 600, kLabelWidth);
    place(TxtBatch3[1], kFieldX, 600, kFieldWidth);
    placePair(FraBatch4A, OptBatch4A, 600);
    placeGroup(FraDecode, kColumnX, kColumnTop + 2400, kGroupWidth, 1095);

    // Encode: "Default" at 0, "Incept" at 360, interval at 720.
    place(lblBatch5[0], kTitleX, 0, kTitleWidth);
    place(OptBatch5[0], kOptionX, 0, kOptionWidth);
    place(OptBatch5[1], kOptionX, 360, kOptionWidth);
    placeList(CboBatch[1], kFieldX, 360, kFieldWidth);
    place(ChkBatch5, kRandomX, 360, kRandomWidth);
    place(lblBatch5[2], kLabelX, 720, kLabelWidth);
    place(TxtBatch3[2], kFieldX, 720, kFieldWidth);
    placePair(FraBatch5A, OptBatch5A, 720);
    placeGroup(FraEncode, kColumnX, kColumnTop + 3480, kGroupWidth, 1095);

    // Options: one row per 480 twips, the name last. Every list is as wide as
    // its longest entry in either language, so that no entry is cut (the
    // digit of "Beat Shift2" tells it from "Beat Shift1").
    int listWidth = Twips(kFieldWidth);
    for (int option : kOptionRows) {
        const QComboBox *list = CboBatch6[static_cast<size_t>(BatchOptionControl(option))];
        listWidth = std::max(
            listWidth, ListWidthFor(*list, BatchOptionEntries(option, 0) + BatchOptionEntries(option, 1)));
    }
    for (size_t row = 0; row < kOptionRows.size(); ++row) {
        const auto control = static_cast<size_t>(BatchOptionControl(kOptionRows[row]));
        const int y = static_cast<int>(row) * kOptionsPitch;
        place(lblBatch6[control], kTitleX, y, kOptionsLabelWidth, listHeight);
        CboBatch6[control]->setGeometry(Twips(kOptionsListX), Twips(y), listWidth, listHeight);
    }
    place(lblBatch7, kTitleX, 3360, kOptionsLabelWidth);
    place(TxtBatch7, kOptionsListX, 3360, kFieldWidth);
    placeGroup(FraOptions, kOptionsAt.x(), kOptionsAt.y(), kPanel.width() - kOptionsAt.x(), 3700);
    // Half the left margin on the right of the lists: the window then fits a
    // workspace of 640 pixels (a 1280 pixel wide window at scale 2) in
    // either language.
    FraOptions->resize(std::max(FraOptions->width(), Twips(kOptionsListX) + listWidth + Twips(kTitleX / 2)),
                       FraOptions->height());
    Picture1->resize(std::max(Picture1->width(), FraOptions->geometry().right() + 1), Picture1->height());

    for (size_t i = 0; i < 2; ++i) {
        const QRect &at = i == 0 ? kApply : kClose;
        Command1[i]->setGeometry(Twips(at.x()), Twips(at.y()), Twips(at.width()), Twips(at.height()));
    }

    // The panel plus the window's margins; never less than the controls.
    const QSize panel =
        Picture1->geometry().united(Picture1->childrenRect().translated(Picture1->pos())).size();
    setMinimumSize(Twips(kPanel.x()) + panel.width(), Twips(kPanel.y()) + panel.height());
}

void FrmBatch::SetDefaults()
{
    TxtBatch0[0]->setText(QStringLiteral("1"));
    TxtBatch0[1]->setText(QString::number(state_.ChannelCount));
    const QString bandLow = FormatFreq(state_.BandLow);
    TxtBatch1[1]->setText(bandLow);
    TxtBatch2[1]->setText(QStringLiteral("0"));
    TxtBatch1[2]->setText(QStringLiteral("0.00000"));
    TxtBatch1[3]->setText(bandLow);
    TxtBatch2[2]->setText(QStringLiteral("0"));
    TxtBatch3[1]->setText(QStringLiteral("0"));
    TxtBatch3[2]->setText(QStringLiteral("0"));
    TxtBatch7->clear();
    ChkBatch4->setChecked(false);
    for (int option = 0; option < BatchOption::Count; ++option)
        CboBatch6[static_cast<size_t>(BatchOptionControl(option))]->setCurrentIndex(
            BatchOptionDefault(option));

    // Selecting the default of every option group runs its enabling rule.
    for (auto *pair : {&OptBatch2A, &OptBatch3A, &OptBatch3B, &OptBatch4A, &OptBatch5A})
        (*pair)[0]->setChecked(true);
    OptBatch1[0]->setChecked(true);
    OptBatch3[0]->setChecked(true);
    OptBatch5[0]->setChecked(true);
}

// ---- enabling rules --------------------------------------------------------

void FrmBatch::RangeOptionChosen(int index)
{
    const bool from = index == 1;
    TxtBatch0[0]->setEnabled(from);
    TxtBatch0[1]->setEnabled(from);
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
    CboBatch[0]->setEnabled(!checked);
    TxtBatch3[1]->setEnabled(!checked);
    FraBatch4A->setEnabled(!checked);
}

void FrmBatch::EncodeRandomToggled(bool checked)
{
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
    field->setCursorPosition(static_cast<int>(field->text().size()));
    if (KindOf(field) == Field::Range) {
        FirstChannel_ = static_cast<unsigned char>(WholeValue(TxtBatch0[0]->text()));
        LastChannel_ = static_cast<unsigned char>(WholeValue(TxtBatch0[1]->text()));
    }
}

bool FrmBatch::FieldKey(QLineEdit *field, QKeyEvent *key)
{
    const Field kind = KindOf(field);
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
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty())
        return false; // caret movement, Delete and the like
    const QChar ch = typed.at(0);
    const QString text = field->text();
    switch (kind) {
    case Field::Range: return !(IsDigit(ch) && RangeTakesDigit(text, state_.ChannelCount));
    case Field::Start:
    case Field::Offset: return !(IsDigit(ch) || ch == QLatin1Char('.'));
    case Field::Step: return !((IsDigit(ch) || ch == QLatin1Char('.')) && StepTakesKey(text));
    case Field::Interval: return !(IsDigit(ch) && IntervalTakesDigit(text));
    case Field::Name: {
        const std::optional<QChar> symbol = NameCharacter(ch);
        if (!symbol || (text.size() >= NameAliasLength && !field->hasSelectedText()))
            return true;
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

BatchValues FrmBatch::Values() const
{
    BatchValues values;
    values.firstChannel = FirstChannel_;
    values.lastChannel = LastChannel_;
    values.receiveStart = TxtBatch1[1]->text();
    values.receiveStep = TxtBatch2[1]->text();
    values.receiveAscending = OptBatch2A[0]->isChecked();
    values.transmit = OptBatch3[0]->isChecked() ? BatchTransmit::SameAsReceive
        : OptBatch3[1]->isChecked()             ? BatchTransmit::Offset
                                                : BatchTransmit::OwnStart;
    values.offset = TxtBatch1[2]->text();
    values.offsetPlus = OptBatch3A[0]->isChecked();
    values.transmitStart = TxtBatch1[3]->text();
    values.transmitStep = TxtBatch2[2]->text();
    values.transmitAscending = OptBatch3B[0]->isChecked();
    values.decodePosition = CboBatch[0]->currentIndex();
    values.decodeInterval = TxtBatch3[1]->text();
    values.decodeAscending = OptBatch4A[0]->isChecked();
    values.decodeRandom = ChkBatch4->isChecked();
    values.encodeSameAsDecode = OptBatch5[0]->isChecked();
    values.encodePosition = CboBatch[1]->currentIndex();
    values.encodeInterval = TxtBatch3[2]->text();
    values.encodeAscending = OptBatch5A[0]->isChecked();
    values.encodeRandom = ChkBatch5->isChecked();
    for (int option = 0; option < BatchOption::Count; ++option) {
        values.options[static_cast<size_t>(option)] =
            CboBatch6[static_cast<size_t>(BatchOptionControl(option))]->currentIndex();
    }
    values.name = TxtBatch7->text();
    return values;
}

// ---- buttons and closing ---------------------------------------------------

void FrmBatch::Command1Click(int index)
{
    if (index == 0) {
        // Pressed by its access key the button never took the focus: the
        // field being edited is validated as leaving it would.
        auto *field = qobject_cast<QLineEdit *>(focusWidget());
        if (field && field->hasFocus() && isAncestorOf(field))
            ValidateField(field);
        ApplyBatch(Values(), state_.BandLow, state_.BandHigh, *cells_);
        emit Applied();
        return;
    }
    QWidget *outer = OuterWindow();
    outer->hide();
    QThread::msleep(5);
    outer->close();
}

void FrmBatch::Unload() { OuterWindow()->close(); }

QWidget *FrmBatch::OuterWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

QMdiSubWindow *FrmBatch::ShowIn(QMdiArea &area)
{
    QMdiSubWindow *sub = area.addSubWindow(this,
                                           Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                               | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QSize designed(Twips(kPanel.width() + kWindowExtraWidth),
                         Twips(kPanel.height() + kWindowExtraHeight));
    sub->setFixedSize(designed.expandedTo(sub->minimumSizeHint()));
    sub->show();
    area.setActiveSubWindow(sub);
    sub->raise();
    OptBatch1[0]->setFocus();
    return sub;
}

void FrmBatch::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!unloaded_) {
        unloaded_ = true;
        emit Unloaded();
    }
}

bool FrmBatch::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *field = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::KeyPress)
            return FieldKey(field, static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut && !unloaded_ && KindOf(field) != Field::Name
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
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
