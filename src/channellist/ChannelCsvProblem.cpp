/*
 * Turns a problem into one text from its line, its column and the reason in the chosen language,
 * leaving out a line of 0 and an empty column.
 */
#include "channellist/ChannelCsvProblem.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {
// Every argument in one pass, so that an argument holding "%1" stays as it is.
QString withArgs(const QString &text, const QStringList &args)
{
    switch (args.size()) {
    case 0: return text;
    case 1: return text.arg(args[0]);
    case 2: return text.arg(args[0], args[1]);
    // A reason can use three arguments at most; a fourth would be dropped.
    default: return text.arg(args[0], args[1], args[2]);
    }
}
} // namespace

QString ChannelCsvProblemText(const ChannelCsvProblem &problem, int languageIndex)
{
    QString text;
    if (problem.line > 0)
        text = LoadText(languageIndex, TextId::CsvLine).arg(problem.line) + QStringLiteral(": ");
    if (!problem.column.isEmpty())
        text += problem.column + QStringLiteral(": ");
    // The column name is joined on outside withArgs, so a "%1" in it is never taken for a
    // placeholder.
    return text + withArgs(LoadText(languageIndex, problem.reasonId), problem.args);
}

QStringList ChannelCsvProblemTexts(const QList<ChannelCsvProblem> &problems, int languageIndex)
{
    QStringList texts;
    for (const ChannelCsvProblem &problem : problems)
        texts.append(ChannelCsvProblemText(problem, languageIndex));
    return texts;
}
