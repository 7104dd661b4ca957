#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Tab-separated text as spreadsheets put rows on the clipboard: fields
// separated by tabs, lines ended by "\n" (a "\r\n" is read as well); a field
// holding a tab, a quote or a line end is enclosed in quotes, each quote
// inside it doubled.

// The fields joined into one line, without the line end.
QString TabRecord(const QStringList &fields);

struct TabLine {
    QStringList fields;
    int line = 0; // the line of the text the record starts on, 1 for the first

    // A line without any character.
    bool isBlank() const { return fields.size() == 1 && fields.constFirst().isEmpty(); }
};

// Every record of the text; a line end at the very end starts no record. A
// quote that does not open a field is taken as it is; an opening quote that
// is never closed takes the rest of the text.
QList<TabLine> ReadTabText(const QString &text);
