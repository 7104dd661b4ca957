/*
 * Builds the JSON objects that stand for radios, differences and whole commands, and prints the
 * finished document. A radio object starts in RadioJson with placeholder values, and
 * SetRadioResult and SetOutOfBand then overwrite some of them, so they have to come after it. The
 * difference builders return arrays for the caller to place. CommandJson or CommandErrorJson wraps
 * the result, and PrintJson writes it. The functions share no state: everything travels in
 * arguments and return values.
 */
#include "JsonResults.h"

#include "CliSupport.h"

#include "fleet/ProgrammingLog.h"
#include "imagecompare/DifferenceTexts.h"
#include "options/OptionKeys.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QJsonDocument>

namespace {

// Pads with zeros to at least the given number of digits: Hex(5, 2) gives "05" and Hex(0xAEE2, 4)
// gives "AEE2". A larger value is not cut. Callers put "0x" in front themselves, because toUpper
// would turn it into "0X" here.
QString Hex(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QJsonArray Numbers(const QList<int> &numbers)
{
    QJsonArray array;
    for (const int number : numbers)
        array.append(number);
    return array;
}

} // namespace

// removeAll returns how many entries it took out, so a repeated --json leaves nothing behind for
// the later parsing to stumble over.
bool TakeJsonOption(QStringList &args) { return args.removeAll(QStringLiteral("--json")) > 0; }

// Fills in every common key from the start, so a radio that fails early still has the same shape
// as one that was finished, with empty texts, empty lists and verified false.
QJsonObject RadioJson(const QString &device, const QString &byIdName, const QByteArray &handshakeReply,
                      RadioBand band)
{
    return QJsonObject{
        {"device", device},
        {"byIdName", byIdName},
        {"radioId", LogRadioId(handshakeReply)},
        {"band", LogBand(handshakeReply, band)},
        {"result", QString()},
        {"resultText", QString()},
        {"verified", false},
        {"leftOut", QJsonArray()},
        {"madeSimplex", QJsonArray()},
        {"differences", QJsonArray()},
    };
}

void SetRadioResult(QJsonObject &radio, const QString &result, const QString &resultText)
{
    radio[QStringLiteral("result")] = result;
    radio[QStringLiteral("resultText")] = resultText;
}

void SetOutOfBand(QJsonObject &radio, const QList<OutOfBandChannel> &channels)
{
    QList<int> leftOut;
    QList<int> madeSimplex;
    // The conditional picks one of the two lists and the channel number is appended to it. Any
    // effect other than LeftOut counts as made simplex, so a new effect would need its own case
    // here.
    for (const OutOfBandChannel &channel : channels)
        (channel.effect == OutOfBandChannel::Effect::LeftOut ? leftOut : madeSimplex) << channel.channel;
    radio[QStringLiteral("leftOut")] = Numbers(leftOut);
    radio[QStringLiteral("madeSimplex")] = Numbers(madeSimplex);
}

QJsonArray DifferencesJson(const ImageDifferences &differences)
{
    // The lines come in the order of the objects below.
    const QStringList lines = DifferenceLines(differences);
    QJsonArray array;
    // The array's size before the append is the index of the next text line: with two objects
    // stored, the third takes lines[2]. This works only while each object matches one line of
    // DifferenceLines, in the same order. A missing line gives an empty text, as value() does not
    // fail out of range.
    const auto add = [&](QJsonObject object) {
        object[QStringLiteral("text")] = lines.value(array.size());
        array.append(object);
    };
    for (const ChannelDifference &channel : differences.channels) {
        // A channel without a changed column still gets one object; skipping it would shift the
        // text of every object after it.
        if (channel.columns.isEmpty())
            add({{"kind", "channel"},
                 {"channel", channel.channel},
                 {"column", ""},
                 {"first", ""},
                 {"second", ""}});
        for (const ChannelTextChange &change : channel.columns)
            add({{"kind", "channel"},
                 {"channel", channel.channel},
                 {"column", LoadText(0, TextId::ChannelGridHeaders[size_t(change.column)])},
                 {"first", change.first},
                 {"second", change.second}});
    }
    // The stored values serve as indexes into the option's names. A value beyond the list gives an
    // empty string instead of reading out of range.
    for (const OptionDifference &option : differences.options) {
        const QStringList names = OptionValueNames(option.setting);
        add({{"kind", "option"},
             {"option", OptionKey(option.setting)},
             {"first", names.value(option.first)},
             {"second", names.value(option.second)}});
    }
    // Addresses are written with four digits and byte values with two, so 0xFF appears as "FF"
    // without a prefix.
    for (const ByteDifference &byte : differences.bytes)
        add({{"kind", "byte"},
             {"address", QStringLiteral("0x") + Hex(byte.address, 4)},
             {"first", Hex(byte.first, 2)},
             {"second", Hex(byte.second, 2)}});
    return array;
}

// Each object gets its text from its own difference, so unlike DifferencesJson there is no second
// list to keep in step.
QJsonArray VerifyDifferencesJson(const QList<VerifyDifference> &differences)
{
    QJsonArray array;
    for (const VerifyDifference &difference : differences)
        array.append(QJsonObject{{"kind", "verify"},
                                 {"address", QStringLiteral("0x") + Hex(difference.address, 4)},
                                 {"channel", difference.channel},
                                 {"written", Hex(difference.written, 2)},
                                 {"readBack", Hex(difference.readBack, 2)},
                                 {"text", VerifyDifferenceText(difference, 0)}});
    return array;
}

QJsonObject CommandJson(const QString &command, const QString &file, const QJsonArray &radios)
{
    return QJsonObject{{"command", command}, {"file", file}, {"radios", radios}};
}

QJsonObject CommandErrorJson(const QString &command, const QString &error)
{
    // The empty radios array lets a reader loop over the radios without first asking whether the
    // command failed.
    return QJsonObject{{"command", command}, {"error", error}, {"radios", QJsonArray()}};
}

void PrintJson(const QJsonObject &document)
{
    // toJson returns UTF-8 bytes, which are decoded first because the text stream does its own
    // encoding on output.
    CliOut() << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented)) << Qt::flush;
}
