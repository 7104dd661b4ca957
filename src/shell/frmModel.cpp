/*
 * Lets the user pick the radio's variant and band, which together make up one model code. The
 * constructor sets both lists from the code in the program state and remembers it in openedWith_;
 * choosing another variant refills the band list. Nothing in the state changes until OkClick,
 * which compares the new code with the remembered one and asks before it replaces the whole radio
 * image.
 */
#include "shell/frmModel.h"

#include "childwindow/AccessibleNames.h"
#include "model/ProgramState.h"
#include "model/ModelCodes.h"
#include "texts/StringTable.h"
#include "texts/StringIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

frmModel::frmModel(ProgramState &state, std::function<void()> modelChanged, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      state_(state),
      modelChanged_(std::move(modelChanged))
{
    setObjectName(QStringLiteral("frmModel"));
    const int language = state_.LanguageIndex;
    setWindowTitle(LoadText(language, TextId::ModelInformation));

    Label1 = new QLabel(LoadText(language, TextId::ModelLabel) + QStringLiteral(" :"), this);
    Label2 = new QLabel(LoadText(language, TextId::FrequencyLabel) + QStringLiteral(" :"), this);
    for (int i = 0; i < 2; ++i) {
        CboModel[i] = new QComboBox(this);
        CboModel[i]->setObjectName(QStringLiteral("CboModel%1").arg(i));
        CboModel[i]->setMinimumWidth(160);
        (i == 0 ? Label1 : Label2)->setBuddy(CboModel[i]); // a screen reader names the list by its label
    }
    Command1[0] = new QPushButton(LoadText(language, TextId::Ok), this);
    Command1[1] = new QPushButton(LoadText(language, TextId::Cancel), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    Command1[0]->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(CboModel[0], 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(CboModel[1], 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // The dialog follows the layout's preferred size and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    CboModel[0]->addItem(ModelVariantName(0));
    CboModel[0]->addItem(ModelVariantName(1));
    const ModelSelection opened = SelectionForModelCode(state_.ModelCode);
    // Codes up to 3 belong to variant 0 and higher ones to variant 1; the two tests here draw the
    // same border, and the selected variant must match the bands filled in.
    CboModel[0]->setCurrentIndex(state_.ModelCode < 4 ? 0 : 1);
    FillBands(state_.ModelCode <= 3 ? 0 : 1);
    // FillBands clears the list and with it the selection, so the position can only be set
    // afterwards.
    CboModel[1]->setCurrentIndex(opened.bandPosition);
    openedWith_ = state_.ModelCode;

    // Only a choice by the user refills the band list.
    connect(CboModel[0], &QComboBox::activated, this, [this](int variant) {
        // The old position belonged to the other variant's bands, so the choice starts again at
        // the first one.
        FillBands(variant);
        CboModel[1]->setCurrentIndex(0);
    });
    connect(Command1[0], &QPushButton::clicked, this, &frmModel::OkClick);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    NameControlsForScreenReaders(this);
}

void frmModel::FillBands(int variant)
{
    CboModel[1]->clear();
    // Both variants share one numbered band list, with the VHF bands first, starting at 1. If
    // there were three of them, variant 1 would start at 4.
    const int first = variant == 0 ? 1 : 1 + VhfBandCount;
    const int count = variant == 0 ? VhfBandCount : UhfBandCount;
    for (int i = 0; i < count; ++i)
        CboModel[1]->addItem(state_.BandList(first + i));
}

void frmModel::OkClick()
{
    // A list without a selection counts as its last entry.
    const int variant = CboModel[0]->currentIndex() < 0 ? 1 : CboModel[0]->currentIndex();
    const int code = ModelCodeForSelection(variant, CboModel[1]->currentIndex());
    // Stored before the question is asked, so a refusal has to put the old code back.
    state_.ModelCode = code;
    if (code == openedWith_) {
        accept();
        return;
    }
    QMessageBox question(QMessageBox::Information, QStringLiteral("ZQ-P3"),
                         LoadText(state_.LanguageIndex, TextId::DataWillBeCleared),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    // Enter alone must not clear the user's data.
    question.setDefaultButton(QMessageBox::Cancel);
    if (question.exec() != QMessageBox::Ok) {
        // The dialog stays open with the user's choice still in the lists, so it can be corrected
        // or cancelled.
        state_.ModelCode = openedWith_;
        return;
    }
    state_.ResetBandLimits();
    state_.BuildDefaultImage();
    // The model bytes are written after the default image is built, so that the build cannot
    // overwrite them. The callback comes last and finds the image complete.
    WriteModelBytes(state_.RadioImage, code);
    if (modelChanged_)
        modelChanged_();
    accept();
}
