#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A problem found in a channel list file, or a change made to a value on its
// way in, kept apart from its wording so that the window shows it in the
// current language and the command-line tool in English.
struct ChannelCsvProblem {
    int line = 0;     // the file's line, 1 for the first; 0 for the file as a whole
    QString column;   // the column's name as the header spells it; "" for a whole row
    int reasonId = 0; // string id of the reason, with %1, %2 ... for args
    QStringList args;

    bool operator==(const ChannelCsvProblem &) const = default;
};

// "line 7: Frequency: 600.000000 MHz is outside the band 100–550 MHz", with
// the parts that apply, in the language languageIndex.
QString ChannelCsvProblemText(const ChannelCsvProblem &problem, int languageIndex);

// Every problem as text, one an entry.
QStringList ChannelCsvProblemTexts(const QList<ChannelCsvProblem> &problems, int languageIndex);
