/*
 * Shows one comparison, or a message in its place, and saves the shown list as text.
 * ShowComparison, ShowNothing and SetLanguage change the stored comparison, message or language
 * and then call Show, which redraws the panel from them. Show also derives differences_ from
 * comparison_, and SaveList writes that same result, so the file agrees with the list on screen.
 */
#include "comparewindow/DifferencePanel.h"

#include "comparewindow/DifferenceList.h"
#include "files/AtomicWrite.h"
#include "imagecompare/DifferenceTexts.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

DifferencePanel::DifferencePanel(int languageIndex, QWidget *parent)
    : QWidget(parent), languageIndex_(languageIndex)
{
    setObjectName(QStringLiteral("DifferencePanel"));
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lstDifferences = new DifferenceList(this);
    CmdSave = new QPushButton(this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblSummary, 1);
    bottom->addWidget(CmdSave);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstDifferences, 1);
    layout->addLayout(bottom);

    connect(lstDifferences, &DifferenceList::ChannelCellChosen, this, &DifferencePanel::ChannelCellChosen);
    connect(CmdSave, &QPushButton::clicked, this, &DifferencePanel::CmdSave_Click);
    // Sets the captions and leaves Save disabled until there is a comparison.
    Show();
}

void DifferencePanel::ShowComparison(const Comparison &comparison)
{
    comparison_ = comparison;
    message_.clear();
    Show();
}

void DifferencePanel::ShowNothing(const QString &message)
{
    comparison_.reset();
    message_ = message;
    Show();
}

void DifferencePanel::SetLanguage(int languageIndex)
{
    // Show would compare again and rebuild the list, losing the selection and opening collapsed
    // groups, so an unchanged language stops here.
    if (languageIndex == languageIndex_)
        return;
    languageIndex_ = languageIndex;
    Show();
}

void DifferencePanel::Show()
{
    CmdSave->setText(LoadText(languageIndex_, TextId::CompareSave));
    lstDifferences->setAccessibleName(LoadText(languageIndex_, TextId::DifferencesName));
    CmdSave->setEnabled(comparison_.has_value());
    if (!comparison_) {
        differences_ = {};
        lstDifferences->Clear();
        // Clear keeps the headers, so the captions of the previous comparison have to be blanked
        // here.
        lstDifferences->setHeaderLabels(
            {LoadText(languageIndex_, TextId::CompareDifference), QString(), QString()});
        lblSummary->setText(message_);
        return;
    }
    // The result depends on the language, so a language switch needs a new one and not only new
    // captions.
    differences_ = comparison_->Differences(languageIndex_);
    lstDifferences->ShowDifferences(differences_, languageIndex_,
                                    LoadText(languageIndex_, comparison_->first.captionId),
                                    LoadText(languageIndex_, comparison_->second.captionId));
    lblSummary->setText(DifferenceSummary(differences_, languageIndex_));
}

QString DifferencePanel::SaveList(const QString &path) const
{
    // Without a comparison nothing is written, and the empty text returned is the same as after a
    // successful save.
    if (!comparison_)
        return {};
    const QString text =
        DifferenceReport(ComparisonHeadLines(*comparison_, languageIndex_), differences_, languageIndex_);
    return WriteFileAtomically(path, text.toUtf8());
}

void DifferencePanel::CmdSave_Click()
{
    if (!comparison_)
        return;
    QFileDialog dialog(this, CaptionWithoutAccessKey(LoadText(languageIndex_, TextId::CompareSave)));
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Text Files (*.txt)"));
    // Added to a name typed without an extension: "list" is saved as "list.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const QString error = SaveList(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("ZQ-P3"),
                             LoadText(languageIndex_, TextId::CompareSaveFailed).arg(path, error));
}
