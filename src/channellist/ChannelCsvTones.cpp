/*
 * Converts between a channel's pair of tone indexes and the seven text columns, in both
 * directions. CsvToneFieldsOf picks the simplest form that describes the pair and falls back to
 * Cross. ReadCsvTones goes the other way: the Tone value decides which columns a ToneReader looks
 * at, and the reader gathers the problems while it hands back indexes. A side that could not be
 * read comes back as ToneNone, just like a side without a tone, so callers must look at the
 * problems before using the indexes.
 */
#include "channellist/ChannelCsvTones.h"

#include "channellist/ChannelCsvColumns.h"
#include "channellist/CsvText.h"
#include "model/ToneList.h"
#include "texts/StringIds.h"

#include <cmath>

namespace {
// Tone texts are written and looked up in this one language, so a file reads the same whatever
// language the window shows.
constexpr int kTonesEnglish = 0;

QString ctcssText(int index) { return ToneText(kTonesEnglish, index); }

// "D023N" -> "023"
QString dcsCode(int index) { return ToneText(kTonesEnglish, index).mid(1, 3); }

// Inverted codes are the DCS indexes after ToneDcsNormalLast. CTCSS and no tone give "N", which
// keeps the column at two letters.
QChar dcsPolarity(int index)
{
    return IsDcsToneIndex(index) && index > ToneDcsNormalLast ? QLatin1Char('R') : QLatin1Char('N');
}

// No tone gives an empty name, which is how "->Tone" and "DTCS->" come about.
QString sideName(int index)
{
    if (IsCtcssToneIndex(index))
        return QStringLiteral("Tone");
    if (IsDcsToneIndex(index))
        return QStringLiteral("DTCS");
    return {};
}

bool sameText(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Reads single columns for ReadCsvTones and collects what is wrong with them under one line
// number.
class ToneReader {
public:
    ToneReader(const CsvToneFields &fields, int line) : fields_(fields), line_(line) { }

    // The CTCSS tone of a column, 0 with a problem when it names none.
    int ctcss(int column, const QString &value)
    {
        const QString text = value.trimmed();
        if (!CsvIsDecimal(text)) {
            problem(column, TextId::CsvNotANumber, {value});
            return ToneNone;
        }
        // Works in tenths so that "88.50" becomes 885 and is looked up as "88.5", while "88.55"
        // becomes 885.5 and is refused instead of being rounded to a neighbour. The small
        // tolerance absorbs binary rounding of the product.
        const double tenths = text.toDouble() * 10.0;
        const int index = std::fabs(tenths - std::round(tenths)) < 1e-6
            ? ToneIndexOfText(kTonesEnglish, QString::number(std::round(tenths) / 10.0, 'f', 1))
            : ToneNone;
        if (!IsCtcssToneIndex(index)) {
            problem(column, TextId::CsvUnknownTone, {value});
            return ToneNone;
        }
        return index;
    }

    // The DCS code of a column with the polarity letter of the given side
    // (0 transmit, 1 receive) of DtcsPolarity.
    int dcs(int column, const QString &value, int side)
    {
        const QChar polarity = polarityLetter(side);
        // The polarity problem is already listed, so the code itself is not looked at.
        if (polarity.isNull())
            return ToneNone;
        // One to three octal digits are taken; a shorter code is padded, so "23" with polarity "R"
        // is looked up as "D023I". The file's "R" is the tone list's "I".
        const QString code = value.trimmed();
        bool digits = !code.isEmpty() && code.size() <= 3;
        for (const QChar c : code)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('7');
        const int index = digits ? ToneIndexOfText(kTonesEnglish,
                                                   QStringLiteral("D%1%2")
                                                       .arg(code, 3, QLatin1Char('0'))
                                                       .arg(polarity == QLatin1Char('R') ? 'I' : 'N'))
                                 : ToneNone;
        if (!IsDcsToneIndex(index)) {
            problem(column, TextId::CsvUnknownDcsCode, {value});
            return ToneNone;
        }
        return index;
    }

    void problem(int column, int reasonId, const QStringList &args)
    {
        problems_.append({line_, ChannelCsvColumnName(column), reasonId, args});
    }

    // Moves the list out, so it is called once, after the last column has been read.
    QList<ChannelCsvProblem> takeProblems() { return std::move(problems_); }

private:
    // 'N' or 'R'; a null character once the column has been found wrong.
    QChar polarityLetter(int side)
    {
        const QString polarity = fields_.dtcsPolarity.trimmed().toUpper();
        const bool valid = polarity.size() == 2
            && (polarity[0] == QLatin1Char('N') || polarity[0] == QLatin1Char('R'))
            && (polarity[1] == QLatin1Char('N') || polarity[1] == QLatin1Char('R'));
        if (!valid) {
            // "DTCS->DTCS" asks for both letters; the flag keeps one wrong column from being
            // listed twice.
            if (!polarityReported_)
                problem(CsvColumn::DtcsPolarity, TextId::CsvNotOneOf,
                        {fields_.dtcsPolarity, QStringLiteral("NN, NR, RN, RR")});
            polarityReported_ = true;
            return {};
        }
        return polarity[side];
    }

    // Held by reference: the fields must outlive the reader.
    const CsvToneFields &fields_;
    int line_;
    bool polarityReported_ = false;
    QList<ChannelCsvProblem> problems_;
};
} // namespace

CsvToneFields CsvToneFieldsOf(int decode, int encode)
{
    CsvToneFields f{QString(),
                    ChannelCsvDefault(CsvColumn::RToneFreq),
                    ChannelCsvDefault(CsvColumn::CToneFreq),
                    ChannelCsvDefault(CsvColumn::DtcsCode),
                    ChannelCsvDefault(CsvColumn::DtcsPolarity),
                    ChannelCsvDefault(CsvColumn::RxDtcsCode),
                    ChannelCsvDefault(CsvColumn::CrossMode)};
    // An index that is neither CTCSS nor DCS counts as no tone, so the branches below meet only
    // known kinds.
    if (!IsCtcssToneIndex(decode) && !IsDcsToneIndex(decode))
        decode = ToneNone;
    if (!IsCtcssToneIndex(encode) && !IsDcsToneIndex(encode))
        encode = ToneNone;

    if (decode == ToneNone && encode == ToneNone)
        return f;
    // Transmit comes first, matching the side numbers dcs() takes: 0 for encode, 1 for decode.
    f.dtcsPolarity = QString(dcsPolarity(encode)) + dcsPolarity(decode);
    if (decode == ToneNone && IsCtcssToneIndex(encode)) {
        f.tone = QStringLiteral("Tone");
        f.rToneFreq = ctcssText(encode);
    } else if (decode == encode && IsCtcssToneIndex(decode)) {
        f.tone = QStringLiteral("TSQL");
        f.rToneFreq = f.cToneFreq = ctcssText(decode);
    } else if (decode == encode) {
        // Equal indexes mean equal code and polarity, so D023I both ways gives "023" with "RR".
        // D023N out and D023I in differ and end up below as "DTCS->DTCS" with "NR".
        f.tone = QStringLiteral("DTCS");
        f.dtcsCode = f.rxDtcsCode = dcsCode(decode);
    } else {
        // Each side fills only its own column; the other columns keep their defaults.
        f.tone = QStringLiteral("Cross");
        f.crossMode = sideName(encode) + QStringLiteral("->") + sideName(decode);
        if (IsCtcssToneIndex(encode))
            f.rToneFreq = ctcssText(encode);
        if (IsDcsToneIndex(encode))
            f.dtcsCode = dcsCode(encode);
        if (IsCtcssToneIndex(decode))
            f.cToneFreq = ctcssText(decode);
        if (IsDcsToneIndex(decode))
            f.rxDtcsCode = dcsCode(decode);
    }
    return f;
}

CsvTones ReadCsvTones(const CsvToneFields &f, int line)
{
    ToneReader reader(f, line);
    CsvTones tones;
    const QString tone = f.tone.trimmed();
    if (tone.isEmpty()) {
        // no tone either way
    } else if (sameText(tone, "Tone")) {
        tones.encode = reader.ctcss(CsvColumn::RToneFreq, f.rToneFreq);
    } else if (sameText(tone, "TSQL")) {
        tones.decode = tones.encode = reader.ctcss(CsvColumn::CToneFreq, f.cToneFreq);
    } else if (sameText(tone, "DTCS")) {
        tones.encode = reader.dcs(CsvColumn::DtcsCode, f.dtcsCode, 0);
        // The second call differs only in the polarity letter, so "DTCS" with "NR" gives a normal
        // code out and the inverted one in. An unknown code would be listed twice without the
        // check.
        if (tones.encode != ToneNone) // one problem for the one column
            tones.decode = reader.dcs(CsvColumn::DtcsCode, f.dtcsCode, 1);
    } else if (sameText(tone, "Cross")) {
        const QString mode = f.crossMode.trimmed();
        // "Tone->DTCS" splits at 4 into "Tone" and "DTCS". Only the ends of the whole value are
        // trimmed, so blanks beside the arrow make it unknown.
        const qsizetype arrow = mode.indexOf(QStringLiteral("->"));
        const QString transmit = arrow < 0 ? QString() : mode.left(arrow);
        const QString receive = arrow < 0 ? QString() : mode.mid(arrow + 2);
        auto side = [](const QString &s) {
            return s.isEmpty() || sameText(s, "Tone") || sameText(s, "DTCS");
        };
        // One side may be empty, but a bare "->" is refused: no tone at all is written as an empty
        // Tone.
        if (arrow < 0 || !side(transmit) || !side(receive) || (transmit.isEmpty() && receive.isEmpty())) {
            reader.problem(CsvColumn::CrossMode, TextId::CsvNotOneOf,
                           {f.crossMode,
                            QStringLiteral("Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, "
                                           "->DTCS, DTCS->, DTCS->DTCS")});
        } else {
            // The two sides are read independently, so a mistake in each is reported in one go.
            if (sameText(transmit, "Tone"))
                tones.encode = reader.ctcss(CsvColumn::RToneFreq, f.rToneFreq);
            else if (sameText(transmit, "DTCS"))
                tones.encode = reader.dcs(CsvColumn::DtcsCode, f.dtcsCode, 0);
            if (sameText(receive, "Tone"))
                tones.decode = reader.ctcss(CsvColumn::CToneFreq, f.cToneFreq);
            else if (sameText(receive, "DTCS"))
                tones.decode = reader.dcs(CsvColumn::RxDtcsCode, f.rxDtcsCode, 1);
        }
    } else {
        reader.problem(CsvColumn::Tone, TextId::CsvNotOneOf,
                       {f.tone, QStringLiteral("\"\", Tone, TSQL, DTCS, Cross")});
    }
    tones.problems = reader.takeProblems();
    return tones;
}
