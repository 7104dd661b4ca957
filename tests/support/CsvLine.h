#pragma once

#include "channellist/CsvText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The fields of one line of CSV (a quoted field may hold commas), read by the
// program's own CSV reader.
inline QStringList CsvLineFields(const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    CsvReader reader(utf8);
    CsvReader::Record record;
    reader.next(record);
    return record.fields;
}
