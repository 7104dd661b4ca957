/*
 * Builds the batch dialog, runs a rule handler when a choice or a watched field changes, and on
 * Apply hands a snapshot of the controls to the batch generator. The rules are connected before
 * the defaults are written, so the defaults pass through the same handlers as the user's input. On
 * Apply, Command1Click first validates a field still being edited, then Values gathers the inputs
 * and ApplyBatch works on the channel grid through the BatchGrid adapter. The channel range comes
 * from FirstChannel_ and LastChannel_; the other values are read straight from the controls.
 */
#include "editors/FrmBatch.h"

#include "batch/BatchFields.h"
#include "batch/BatchGenerator.h"
#include "batch/BatchGrid.h"
#include "batch/BatchOptions.h"
#include "channels/FrequencyEntry.h"
#include "editors/ChannelForm.h"
#include "editors/FrmBatchLayout.h"
#include "editors/Twips.h"
#include "model/ChannelCodec.h"
#include "model/NameAlphabet.h"
#include "model/ProgramState.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>

#include <algorithm>
#include <vector>

using namespace BatchLayout;

namespace {
using namespace BatchFields;

// The channel editor's grid as the batch fill sees it.
class ChannelFormCells : public BatchGrid {
public:
    // The state is held by reference and must outlive this adapter. The form is held by a
    // QPointer: once it is destroyed, reads give empty strings and writes are dropped.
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
        // The base class runs first because QLineEdit may select the text itself when Tab brings
        // the focus; deselect and selectAll below then have the last word.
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
            // Cleared after one release, so later clicks in the focused field place the caret as
            // usual.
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
        // Only the bold attribute is set on this font, so family and size still follow the parent
        // widget.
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
    // The parent owns the group, and each button's id is its array index, the same number that
    // ends its object name: OptBatch1_0 has id 0.
    auto *group = new QButtonGroup(parent);
    for (size_t i = 0; i < N; ++i) {
        options[i] = MakeOption(parent, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        group->addButton(options[i], static_cast<int>(i));
    }
}
} // namespace

// BuildWindow must come first, since the later steps use the controls without checking them.
// FillLists must precede RefreshBatchFace, which only renames list entries that already exist.
FrmBatch::FrmBatch(ProgramState &state, ChannelForm &channels, QWidget *parent)
    : ChildWindow(Frame::Fixed, EscapeKey::Closes, parent),
      state_(state),
      cells_(std::make_unique<ChannelFormCells>(state, channels))
{
    setObjectName(QStringLiteral("FrmBatch"));
    // A close that is accepted also deletes the dialog, so whoever keeps a pointer to it must
    // expect it to go away.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow();
    ConnectRules();
    FillLists();
    RefreshBatchFace();
    UseFontThatFitsTheCaptions();
    PlaceControls();
    SetDefaults();
}

// Defined here, where the types behind the smart pointer are complete, as deleting through it
// needs.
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
    // The start and step arrays are filled from index 1; no element 0 of TxtBatch1, TxtBatch2 or
    // TxtBatch3 is made here, so do not loop over them from 0. Nine characters hold three digits,
    // a point and five decimals, the decimals that SetDefaults writes in 0.00000.
    TxtBatch1[1] = makeField(FraReceive, QStringLiteral("TxtBatch1_1"), 9, right);
    Label1 = MakeLabel(FraReceive, QStringLiteral("Label1"));
    lblBatch2[2] = MakeLabel(FraReceive, QStringLiteral("lblBatch2_2"));
    TxtBatch2[1] = makeField(FraReceive, QStringLiteral("TxtBatch2_1"), 6, right);
    FraBatch2A = MakeFrame(FraReceive, QStringLiteral("FraBatch2A"));
    MakeOptionArray(OptBatch2A, FraBatch2A, "OptBatch2A");

    FraTransmit = MakeFrame(Picture1, QStringLiteral("FraTransmit"));
    lblBatch3[0] = MakeLabel(FraTransmit, QStringLiteral("lblBatch3_0"), true);
    // These three options are made between the fields they govern, so they are grouped by hand
    // instead of through MakeOptionArray. The ids 0 to 2 again match the array index.
    auto *transmitGroup = new QButtonGroup(FraTransmit);
    OptBatch3[0] = MakeOption(FraTransmit, QStringLiteral("OptBatch3_0"));
    OptBatch3[1] = MakeOption(FraTransmit, QStringLiteral("OptBatch3_1"));
    TxtBatch1[2] = makeField(FraTransmit, QStringLiteral("TxtBatch1_2"), 9, right);
    FraBatch3A = MakeFrame(FraTransmit, QStringLiteral("FraBatch3A"));
    MakeOptionArray(OptBatch3A, FraBatch3A, "OptBatch3A");
    // Made only now, after the offset field and its sign options, because Tab follows the order of
    // creation.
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
    // kOptionRows sets the order of creation, while BatchOptionControl turns an option number into
    // the index of its label and list. kOptionRows has to name every option: FillLists,
    // RefreshBatchFace, SetDefaults and Values all reach a list for each number below
    // BatchOption::Count.
    for (int option : kOptionRows) {
        const auto control = static_cast<size_t>(BatchOptionControl(option));
        lblBatch6[control] = MakeLabel(FraOptions, QStringLiteral("lblBatch6_%1").arg(control));
        CboBatch6[control] = new QComboBox(FraOptions);
        CboBatch6[control]->setObjectName(QStringLiteral("CboBatch6_%1").arg(control));
    }
    lblBatch7 = MakeLabel(FraOptions, QStringLiteral("lblBatch7"));
    // The one field made with selectOnEntry false: entering it leaves the name unselected, so the
    // first key typed does not replace it.
    TxtBatch7 = new TextBox(false, FraOptions);
    TxtBatch7->setObjectName(QStringLiteral("TxtBatch7"));
    TxtBatch7->setAlignment(Qt::AlignCenter);
    TxtBatch7->setMaxLength(NameAliasLength);

    for (size_t i = 0; i < 2; ++i) {
        auto *button = new QPushButton(Picture1);
        button->setObjectName(QStringLiteral("Command1_%1").arg(i));
        button->setAutoDefault(true); // Enter on a focused button presses it
        // The index is captured by value, as the loop variable is gone when the click comes; 0
        // applies and 1 closes.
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
    // Controls captioned alike ("ASC", "Interval") are told apart by these.
    SetGroupCaption(FraRange, lblBatch1[0]);
    SetGroupCaption(FraReceive, lblBatch2[0]);
    SetGroupCaption(FraTransmit, lblBatch3[0]);
    SetGroupCaption(FraDecode, lblBatch4[0]);
    SetGroupCaption(FraEncode, lblBatch5[0]);

    // Every field, list, option and check box goes through the key filter.
    for (QWidget *child : Picture1->findChildren<QWidget *>()) {
        // findChildren also searches the nested frames but sees only what exists now, so a control
        // added after this loop would miss the key filter. The push buttons match none of these
        // types and stay out.
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child)
            || qobject_cast<QRadioButton *>(child) || qobject_cast<QCheckBox *>(child))
            child->installEventFilter(this);
    }
    // These two hints are literals that RefreshBatchFace does not touch, so they read the same in
    // every language.
    Label1->setText(QStringLiteral("(5 - 1000)"));
    Label2->setText(QStringLiteral("(5 - 1000)"));
}

// A change of option emits toggled twice, once for the button switched off and once for the one
// switched on. The option handlers are therefore called only when on is true, which gives one call
// per change.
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
    // Unlike the options, the check boxes pass both states on, because switching one off has no
    // partner button to report it.
    connect(ChkBatch4, &QCheckBox::toggled, this, &FrmBatch::DecodeRandomToggled);
    connect(ChkBatch5, &QCheckBox::toggled, this, &FrmBatch::EncodeRandomToggled);

    // The frequency fields in TxtBatch1 and the name field are not watched here. textChanged also
    // fires for setText, so a handler that rewrites its own field is called again by that change.
    for (QLineEdit *field :
         {TxtBatch0[0], TxtBatch0[1], TxtBatch2[1], TxtBatch2[2], TxtBatch3[1], TxtBatch3[2]})
        connect(field, &QLineEdit::textChanged, this, [this, field] { FieldChanged(field); });
}

// Appends to the lists, so a second call would double their entries; RefreshBatchFace is the one
// that can be repeated.
void FrmBatch::FillLists()
{
    for (int option = 0; option < BatchOption::Count; ++option) {
        CboBatch6[static_cast<size_t>(BatchOptionControl(option))]->addItems(
            BatchOptionEntries(option, state_.LanguageIndex));
    }
    // The dialog's own copy of the tone list, taken now.
    const QStringList tones = ToneList(state_.LanguageIndex);
    // Both lists get the same tones in the same order, so a position means the same tone for
    // decode and encode.
    for (QComboBox *list : CboBatch) {
        list->addItems(tones);
        list->setCurrentIndex(0);
    }
}

// Sets captions only and can run again at any time after FillLists: list entries are renamed in
// place, which keeps the chosen index, and no field value is touched.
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
    // The parts are joined without a separator, so any space between the words has to come from
    // the texts themselves.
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
    TxtBatch0[0]->setAccessibleName(text(FieldOfOption).arg(OptBatch1[1]->text()));
    // The name is built from the option's current caption, so the option must have received its
    // text before this line.
    TxtBatch1[2]->setAccessibleName(text(FieldOfOption).arg(OptBatch3[1]->text()));
    TxtBatch1[3]->setAccessibleName(text(FieldOfOption).arg(OptBatch3[2]->text()));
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
    CboBatch[1]->setAccessibleName(text(BatchEncodeToneName)); // it has no label

    // OptBatch3A is left out of these pairs because its two options are a sign, captioned with
    // plus and minus above.
    for (auto *pair : {&OptBatch2A, &OptBatch3B, &OptBatch4A, &OptBatch5A}) {
        (*pair)[0]->setText(text(Ascending));
        (*pair)[1]->setText(text(Descending));
    }

    for (int option = 0; option < BatchOption::Count; ++option) {
        const auto control = static_cast<size_t>(BatchOptionControl(option));
        lblBatch6[control]->setText(text(BatchOptionLabelId(option)));
        const QStringList entries = BatchOptionEntries(option, state_.LanguageIndex);
        // Bounded by both the list and the new entries, so a difference in length neither adds
        // items nor reads past the end.
        for (int i = 0; i < CboBatch6[control]->count() && i < entries.size(); ++i)
            CboBatch6[control]->setItemText(i, entries.at(i));
    }
    lblBatch7->setText(text(HeaderAlias) + colon);
    // Only entry 0 is put in the current language; the other tones keep the text taken in
    // FillLists.
    for (QComboBox *list : CboBatch)
        list->setItemText(0, text(None));
}

// Writes the fields first and checks the options last, so the option handlers run with the field
// values already in place.
void FrmBatch::SetDefaults()
{
    TxtBatch0[0]->setText(QStringLiteral("1"));
    TxtBatch0[1]->setText(QString::number(state_.ChannelCount));
    // Receive and transmit both start at the low end of the band, formatted once so that the two
    // fields show the same text.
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
    // toggled fires only on a real change. These handlers run here because new radio buttons start
    // unchecked; calling SetDefaults again with the same options still checked would not run them.
    OptBatch1[0]->setChecked(true);
    OptBatch3[0]->setChecked(true);
    OptBatch5[0]->setChecked(true);
}

// Takes a snapshot without changing anything. Frequencies, steps and intervals are passed as the
// text in the fields, so turning them into numbers is left to the receiver.
BatchValues FrmBatch::Values() const
{
    BatchValues values;
    // The range is taken from the members, not from the text of TxtBatch0, so they must be up to
    // date before this call; Command1Click validates the focused field first for that reason too.
    values.firstChannel = FirstChannel_;
    values.lastChannel = LastChannel_;
    values.receiveStart = TxtBatch1[1]->text();
    values.receiveStep = TxtBatch2[1]->text();
    values.receiveAscending = OptBatch2A[0]->isChecked();
    // Only the first two options are asked; if neither is checked, the result is OwnStart, which
    // stands for the third.
    values.transmit = OptBatch3[0]->isChecked() ? BatchTransmit::SameAsReceive
        : OptBatch3[1]->isChecked()             ? BatchTransmit::Offset
                                                : BatchTransmit::OwnStart;
    values.offset = TxtBatch1[2]->text();
    values.offsetPlus = OptBatch3A[0]->isChecked();
    values.transmitStart = TxtBatch1[3]->text();
    values.transmitStep = TxtBatch2[2]->text();
    values.transmitAscending = OptBatch3B[0]->isChecked();
    // Tones travel as list positions, not as text, so 0 is the entry captioned None and the order
    // of the lists must not be changed on its own.
    values.decodePosition = CboBatch[0]->currentIndex();
    values.decodeInterval = TxtBatch3[1]->text();
    values.decodeAscending = OptBatch4A[0]->isChecked();
    values.decodeRandom = ChkBatch4->isChecked();
    values.encodeSameAsDecode = OptBatch5[0]->isChecked();
    values.encodePosition = CboBatch[1]->currentIndex();
    values.encodeInterval = TxtBatch3[2]->text();
    values.encodeAscending = OptBatch5A[0]->isChecked();
    values.encodeRandom = ChkBatch5->isChecked();
    // Results are stored by option number but read by control index. If BatchOptionControl(0) were
    // 3, the choice in CboBatch6_3 would go to options[0].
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
        // focusWidget can name a child that had the focus earlier, so hasFocus checks that it has
        // it now. After a mouse click or Tab onto the button the cast usually gives null and
        // nothing is validated here.
        if (field && field->hasFocus() && isAncestorOf(field))
            ValidateField(field);
        // Values is called only after the validation, so the snapshot holds whatever that left in
        // the fields and the range.
        ApplyBatch(Values(), state_.BandLow, state_.BandHigh, *cells_);
        // Emitted after ApplyBatch has returned, so receivers see the grid as the batch left it.
        // The dialog stays open for another run.
        emit Applied();
        return;
    }
    // The outer window is hidden and closed rather than this widget, so a frame around the dialog
    // goes with it.
    QWidget *outer = OuterWindow();
    outer->hide();
    // Blocks the interface thread for 5 milliseconds; no events are handled in between.
    QThread::msleep(5);
    // Kept as the last statement, because closing can lead to the deletion of this dialog and its
    // members.
    outer->close();
}

// The panel and the extra are added in twips and converted once, so each side is rounded a single
// time.
QSize FrmBatch::DesignedSize() const
{
    return {Twips(kPanel.width() + kWindowExtraWidth), Twips(kPanel.height() + kWindowExtraHeight)};
}

// The first range option, which is also the one SetDefaults checks, so opening the dialog with the
// focus there changes no choice.
QWidget *FrmBatch::FirstFocus() const { return OptBatch1[0]; }
