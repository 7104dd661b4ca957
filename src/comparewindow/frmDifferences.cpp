/*
 * Puts a DifferencePanel and a Close button in a dialog and shows the comparison it is given, in a
 * language fixed at construction.
 */
#include "comparewindow/frmDifferences.h"

#include "comparewindow/DifferencePanel.h"
#include "comparewindow/CompareTwips.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// At 96 DPI the two sizes come to 560 by 400 pixels.
constexpr int kWidthTwips = 8400;
constexpr int kHeightTwips = 6000;
} // namespace

// Qt::CustomizeWindowHint turns off the default title bar hints, so only the buttons named here
// are asked for.
frmDifferences::frmDifferences(const Comparison &comparison, int languageIndex, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
                  | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmDifferences"));
    setWindowTitle(LoadText(languageIndex, TextId::CompareCaption));
    panel_ = new DifferencePanel(languageIndex, this);
    CmdClose = new QPushButton(LoadText(languageIndex, TextId::CompareClose), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel_, 1);
    layout->addLayout(buttons);
    resize(CompareTwips(this, kWidthTwips), CompareTwips(this, kHeightTwips));
    // The list is filled here, before the caller runs the dialog.
    panel_->ShowComparison(comparison);
}
