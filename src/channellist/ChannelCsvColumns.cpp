/*
 * Holds the header name and default value of each channel list column in one table, which export
 * and import share so that both use the same spelling and the same defaults. The lookups answer an
 * invalid column number with an empty string or false.
 */
#include "channellist/ChannelCsvColumns.h"

#include <array>

namespace {
struct ColumnInfo {
    const char *name;
    const char *defaultValue;
};

// The CsvColumn numbers index this table directly, so its entries must stand in the order of that
// enum. A column added or moved there needs the same change here, and Count has to follow.
constexpr std::array<ColumnInfo, CsvColumn::Count> kColumns = {{
    {"Location", ""},       {"Name", ""},           {"Frequency", ""},     {"Duplex", ""},
    {"Offset", "0.000000"}, {"Tone", ""},           {"rToneFreq", "88.5"}, {"cToneFreq", "88.5"},
    {"DtcsCode", "023"},    {"DtcsPolarity", "NN"}, {"RxDtcsCode", "023"}, {"CrossMode", "Tone->Tone"},
    {"Mode", "FM"},         {"TStep", "5.00"},      {"Skip", ""},          {"Power", "High"},
    {"Comment", ""},        {"BeatShift", "Off"},   {"BCL", "Off"},        {"VOX", "Off"},
    {"Option", "Off"},
}};

bool validColumn(int column) { return column >= 0 && column < CsvColumn::Count; }
} // namespace

QString ChannelCsvColumnName(int column)
{
    return validColumn(column) ? QString::fromLatin1(kColumns[static_cast<size_t>(column)].name) : QString();
}

QStringList ChannelCsvColumnNames()
{
    QStringList names;
    for (int column = 0; column < CsvColumn::Count; ++column)
        names.append(ChannelCsvColumnName(column));
    return names;
}

QString ChannelCsvDefault(int column)
{
    return validColumn(column) ? QString::fromLatin1(kColumns[static_cast<size_t>(column)].defaultValue)
                               : QString();
}

bool ChannelCsvColumnIsRead(int column)
{
    return validColumn(column) && column != CsvColumn::TStep && column != CsvColumn::Comment;
}
