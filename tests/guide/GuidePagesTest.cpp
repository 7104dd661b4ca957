// The guide's pages as shipped: the same pages and sections in both
// languages, links and pictures that lead somewhere, nothing fetched from
// outside, and every menu, caption and message they quote spelt as the
// program shows it in the page's language.
#include "shell/CommandBarLayout.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The macro must expand to a string literal, as QStringLiteral takes nothing else. The folder
// holds one subfolder per language and the shared images.
const QString kGuide = QStringLiteral(ZQP3_GUIDE_PAGES);
// The order matches the language indexes: 0 is English, 1 is Chinese. The tests rely on it when
// they take the first as the reference.
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("zh")};

// A page that cannot be opened reads as empty text rather than failing here; the checks that look
// for a title, section or message then miss it.
QString ReadPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Sorted by name, so the lists of two languages can be compared directly. Subfolders are not
// searched.
QStringList Pages(const QString &language)
{
    return QDir(kGuide + QLatin1Char('/') + language)
        .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// The values of an attribute (href, src, id) in a page.
QStringList Attributes(const QString &html, const QString &name)
{
    QStringList values;
    // The white space before the name keeps a longer name from matching: data-id="x" is not taken
    // for an id. Only values in double quotes are found.
    const QRegularExpression pattern(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(name));
    for (const QRegularExpressionMatch &match : pattern.globalMatch(html))
        values << match.captured(1);
    return values;
}

// The plain texts of the elements with a class: <span class="menu">...</span>.
QStringList Quoted(const QString &html, const QString &cssClass)
{
    QStringList texts;
    // The back reference closes a span with </span> and a q with </q>, and the lazy match stops at
    // the first such end. The class must be the element's only attribute, written exactly like
    // this. The dot also matches line breaks, so a quote may run over several source lines.
    const QRegularExpression pattern(QStringLiteral("<(span|q) class=\"%1\">(.*?)</\\1>").arg(cssClass),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &match : pattern.globalMatch(html))
        texts << QTextDocumentFragment::fromHtml(match.captured(2)).toPlainText();
    return texts;
}

// Any folder name other than zh counts as English.
int LanguageIndex(const QString &language) { return language == QStringLiteral("zh") ? 1 : 0; }

// Whether a row of the table is one of the language (English 1xxx and 10xxx,
// Chinese 2xxx and 11xxx).
bool RowOfLanguage(int id, int languageIndex)
{
    // 1042 and 10042 are English, 2042 and 11042 Chinese. Ids from 3000 to 9999 belong to neither
    // language.
    return id < 10000 ? id / 1000 == 1 + languageIndex : id / 1000 == 10 + languageIndex;
}

// Every caption the program can show in the language: the string table's
// rows without their access keys, and the command bar's fixed captions.
QSet<QString> Captions(int languageIndex)
{
    QSet<QString> captions;
    for (int id : StringTableIds()) {
        // LoadText is given the English id together with the language, so 1000 is taken off a
        // Chinese row: 2042 is asked for as 1042, and 11042 as 10042.
        if (RowOfLanguage(id, languageIndex))
            captions << CaptionWithoutAccessKey(LoadText(languageIndex, id - 1000 * languageIndex));
    }
    // Fixed captions do not depend on the language, so they go into the set of both. Places
    // without one have a null pointer and must be skipped before the conversion.
    for (const ToolPlacement &place : CommandBarLayout()) {
        if (place.fixedCaption)
            captions << CaptionWithoutAccessKey(QString::fromLatin1(place.fixedCaption));
    }
    return captions;
}

// A table text as shown (without access keys), its arguments (%1, %2 ...)
// standing for any text.
QRegularExpression MessagePattern(const QString &text)
{
    // Escaping comes first, so that dots and brackets of the text stay literal while the .+ put in
    // afterwards keeps its meaning. The pattern is anchored: "Cannot open %1." would match "Cannot
    // open X." but neither a longer sentence around it nor one with the argument left out.
    QString pattern = QRegularExpression::escape(CaptionWithoutAccessKey(text));
    // escape() may have put a backslash before the %.
    pattern.replace(QRegularExpression(QStringLiteral("\\\\?%\\d")), QStringLiteral(".+"));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

// Tries the rows of one language only, so a message quoted in the other language is not accepted
// through that language's row. It stops at the first match.
bool MatchesSomeText(const QString &quoted, int languageIndex)
{
    for (int id : StringTableIds()) {
        if (!RowOfLanguage(id, languageIndex))
            continue;
        if (MessagePattern(LoadText(languageIndex, id - 1000 * languageIndex)).match(quoted).hasMatch())
            return true;
    }
    return false;
}

} // namespace

TEST(GuidePages, BothLanguagesHaveTheSamePagesAndSections)
{
    const QStringList english = Pages(kLanguages[0]);
    // Without this, two empty or missing folders would compare as equal and the test would pass.
    ASSERT_TRUE(english.contains(QStringLiteral("index.html"))) << kGuide.toStdString();
    EXPECT_EQ(Pages(kLanguages[1]), english);
    for (const QString &page : english) {
        SCOPED_TRACE(page.toStdString());
        // The ids are compared as lists, so the sections must also come in the same order, not
        // just exist in both languages.
        EXPECT_EQ(Attributes(ReadPage(kGuide + QStringLiteral("/zh/") + page), QStringLiteral("id")),
                  Attributes(ReadPage(kGuide + QStringLiteral("/en/") + page), QStringLiteral("id")));
    }
}

TEST(GuidePages, LinksAndPicturesLeadToFilesAndSectionsOfTheGuide)
{
    // Declared outside the loops because it gathers the pictures of both languages; the check for
    // unused ones can run only after every page has been read.
    QSet<QString> usedPictures;
    for (const QString &language : kLanguages) {
        for (const QString &page : Pages(language)) {
            const QString path = kGuide + QLatin1Char('/') + language + QLatin1Char('/') + page;
            SCOPED_TRACE(path.toStdString());
            const QString html = ReadPage(path);
            EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<title>[^<]+</title>"))));
            EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
            EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
            for (const QString &target :
                 Attributes(html, QStringLiteral("href")) + Attributes(html, QStringLiteral("src"))) {
                SCOPED_TRACE(target.toStdString());
                EXPECT_FALSE(target.contains(QStringLiteral("://")))
                    << "the guide fetches nothing from outside";
                // "writing.html#csv" gives the file writing.html and the section csv. "#csv" gives
                // an empty file name, which means a section of the page itself.
                const QString file = target.section(QLatin1Char('#'), 0, 0);
                const QString section = target.section(QLatin1Char('#'), 1);
                // A relative target is resolved from the page's own folder, not the working
                // directory. The canonical path of a missing file is empty, so the check below
                // fails for a dead link.
                const QString targetPath =
                    file.isEmpty() ? path : QFileInfo(QFileInfo(path).dir(), file).canonicalFilePath();
                // This ends the whole test at the first dead link, so the checks below always have
                // a real file to look at.
                ASSERT_TRUE(QFileInfo(targetPath).isFile());
                if (targetPath.endsWith(QStringLiteral(".png"))) {
                    usedPictures << QFileInfo(targetPath).fileName();
                    // Each language shows the program in that language.
                    EXPECT_TRUE(targetPath.endsWith(QStringLiteral("-%1.png").arg(language)));
                }
                if (!section.isEmpty()) {
                    EXPECT_TRUE(Attributes(ReadPage(targetPath), QStringLiteral("id")).contains(section));
                }
            }
        }
    }
    const QStringList pictures =
        QDir(kGuide + QStringLiteral("/images")).entryList({QStringLiteral("*.png")}, QDir::Files);
    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(pictures.isEmpty());
    for (const QString &picture : pictures)
        EXPECT_TRUE(usedPictures.contains(picture)) << picture.toStdString() << " is shown on no page";
}

TEST(GuidePages, QuotedMenusCaptionsAndMessagesAreTheProgramsOwn)
{
    for (const QString &language : kLanguages) {
        const int languageIndex = LanguageIndex(language);
        const QSet<QString> captions = Captions(languageIndex);
        // Counts the quotes checked in one language. If the markup changed so that Quoted found
        // nothing, the loops below would pass unnoticed; the minimum after them catches that.
        int quoted = 0;
        for (const QString &page : Pages(language)) {
            const QString html = ReadPage(kGuide + QLatin1Char('/') + language + QLatin1Char('/') + page);
            SCOPED_TRACE((language + QLatin1Char('/') + page).toStdString());
            for (const QString &menu : Quoted(html, QStringLiteral("menu"))) {
                // Each step is looked up by itself, so the captions are checked but not whether
                // one really lies under the other. At least two steps are wanted, since a single
                // name is not a path through a menu.
                const QStringList steps = menu.split(QStringLiteral(" > "));
                EXPECT_GE(steps.size(), 2) << menu.toStdString();
                for (const QString &step : steps) {
                    EXPECT_TRUE(captions.contains(step))
                        << step.toStdString() << " in " << menu.toStdString();
                    ++quoted;
                }
            }
            for (const QString &caption : Quoted(html, QStringLiteral("ui"))) {
                EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();
                ++quoted;
            }
            // Messages are matched as patterns because the page shows them with example arguments
            // filled in, while captions must be equal to the letter.
            for (const QString &message : Quoted(html, QStringLiteral("msg"))) {
                EXPECT_TRUE(MatchesSomeText(message, languageIndex)) << message.toStdString();
                ++quoted;
            }
        }
        EXPECT_GT(quoted, 50) << language.toStdString();
    }
}

TEST(GuidePages, TroubleshootingGivesEveryFindingOfTheLinkDiagnosisWithItsAdvice)
{
    // Everything the link diagnosis and doctor can report, and the advice
    // the windows and the command line give with it.
    const int texts[] = {
        TextId::FindingDeviceMissing,
        TextId::RemedyPlugCableIn,
        TextId::RemedyChooseExisting,
        TextId::RemedyGiveExistingPort,
        TextId::FindingNotCharacterDevice,
        TextId::RemedyChooseCableDevice,
        TextId::RemedyGiveCablePort,
        TextId::FindingNotInGroup,
        TextId::RemedyJoinGroup,
        TextId::RemedyJoinGroupOnly,
        TextId::FindingGroupNotInSession,
        TextId::RemedyLogInAgain,
        TextId::FindingNoAccess,
        TextId::RemedyAskForAccess,
        TextId::RemedyAskForAccessOnly,
        TextId::FindingHeldBy,
        TextId::FindingLockedBy,
        TextId::RemedyCloseHolder,
        TextId::FindingBusyUnknownHolder,
        TextId::RemedyBusyUnknownHolder,
        TextId::FindingBrlttyRunning,
        TextId::FindingBrlttyInstalled,
        TextId::RemedyRemoveBrltty,
        TextId::FindingModemManagerRunning,
        TextId::RemedyModemManager,
        TextId::FindingRadioSilent,
        TextId::FindingSilentAfterOneAnswer,
        TextId::FindingSilentAfterAnswers,
        TextId::RemedyRadioSilent,
        TextId::FindingEchoOnly,
        TextId::RemedyEchoOnly,
        TextId::FindingGarbage,
        TextId::RemedyGarbage,
        TextId::FindingShortAfterHandshake,
        TextId::FindingWrongAfterHandshake,
        TextId::RemedyWrongAfterHandshake,
        TextId::FindingGoneAfterHandshake,
        TextId::RemedyGoneAfterHandshake,
        TextId::FindingUnusableBand,
        TextId::RemedyUnusableBand,
        TextId::FindingCannotOpen,
    };
    // This runs the opposite way to the test before: there each quote must exist in the program,
    // here each listed text must be quoted on the page, once per language.
    for (const QString &language : kLanguages) {
        const int languageIndex = LanguageIndex(language);
        const QStringList messages =
            Quoted(ReadPage(kGuide + QLatin1Char('/') + language + QStringLiteral("/troubleshooting.html")),
                   QStringLiteral("msg"));
        for (int id : texts) {
            const QString text = LoadText(languageIndex, id);
            SCOPED_TRACE((language + QStringLiteral(": ") + text).toStdString());
            // Built once per text and tried on each quote of the page. The whole quote has to
            // match, so a finding and its advice need an element each.
            const QRegularExpression pattern = MessagePattern(text);
            EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const QString &message) {
                return pattern.match(message).hasMatch();
            }));
        }
    }
}
