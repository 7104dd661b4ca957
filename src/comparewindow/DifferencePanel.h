#pragma once

#include "imagecompare/ImageCompare.h"

#include <QWidget>

#include <optional>

class DifferenceList;
class QLabel;
class QPushButton;

// A comparison on screen: a line that sums it up ("5 differences."), the
// list of differences, and "Save..." to keep the list as a text file. It
// holds the two images, so a language switch shows the same comparison in
// the new language. Any window that compares two images embeds one: the
// Compare window, and a write's look at what it would change.
class DifferencePanel : public QWidget {
    Q_OBJECT

public:
    explicit DifferencePanel(int languageIndex, QWidget *parent = nullptr);

    // Compares and shows the result.
    void ShowComparison(const Comparison &comparison);
    // No comparison: an empty list and `message` (may be empty) as the summary.
    void ShowNothing(const QString &message);

    // Captions and every shown text in the language.
    void SetLanguage(int languageIndex);

    const std::optional<Comparison> &comparison() const { return comparison_; }
    const ImageDifferences &differences() const { return differences_; }
    DifferenceList *list() const { return lstDifferences; }

    // Writes the list as text (UTF-8) to path: an empty text, or the
    // system's description of what went wrong.
    QString SaveList(const QString &path) const;

signals:
    // A channel row was activated (double click, Enter).
    void ChannelCellChosen(int channel, int column);

private:
    void Show();
    void CmdSave_Click();

    int languageIndex_;
    std::optional<Comparison> comparison_;
    ImageDifferences differences_;
    QString message_;

    QLabel *lblSummary = nullptr;
    DifferenceList *lstDifferences = nullptr;
    QPushButton *CmdSave = nullptr;
};
