// The keys the README and the user guide name are the program's own: each
// row of their key tables (a menu entry, its shortcut, its access keys) is
// checked against the menus of the running main window in the page's
// language, and every menu entry with a shortcut has its row, so neither
// side can drift from the other.

#include "AccessKeys.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

struct KeyRow {
    QString entry;      // "File > Save As", the captions without access keys
    QString shortcut;   // "Ctrl+Shift+Z or Ctrl+Y", empty for none
    QString accessKeys; // "Alt+F, A"
};

QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString WithoutMarker(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&(?!&)")));
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&")).trimmed();
}

// Every entry of the menu bar and the menus below it, as the tables write it.
QMap<QString, KeyRow> MenuRows(QMenuBar *bar)
{
    QMap<QString, KeyRow> rows;
    std::function<void(const QList<QAction *> &, const QString &, const QString &)> walk =
        [&](const QList<QAction *> &actions, const QString &path, const QString &keys) {
            for (QAction *action : actions) {
                if (action->isSeparator() || action->text().isEmpty())
                    continue;
                const QString entry = path.isEmpty()
                    ? WithoutMarker(action->text())
                    : path + QStringLiteral(" > ") + WithoutMarker(action->text());
                const QString key = keys.isEmpty() ? QStringLiteral("Alt+") + AccessKey(action->text())
                                                   : keys + QStringLiteral(", ") + AccessKey(action->text());
                QStringList shortcuts;
                for (const QKeySequence &sequence : action->shortcuts())
                    shortcuts << sequence.toString(QKeySequence::PortableText);
                rows.insert(entry, {entry, shortcuts.join(QStringLiteral(" or ")), key});
                if (action->menu())
                    walk(action->menu()->actions(), entry, key);
            }
        };
    walk(bar->actions(), {}, {});
    return rows;
}

// The rows of the README's key table: | File > Open | Ctrl+O | Alt+F, O |
QList<KeyRow> ReadmeRows(const QString &text)
{
    QList<KeyRow> rows;
    const QRegularExpression row(
        QStringLiteral("^\\| ([^|]+? > [^|]+?) \\| ([^|]*?) ?\\| (Alt\\+[^|]+?) \\|$"),
        QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : row.globalMatch(text))
        rows.append({match.captured(1), match.captured(2).trimmed(), match.captured(3)});
    return rows;
}

// The rows of a guide page's key table: <tr class="keys"><td>..</td>x3</tr>
QList<KeyRow> GuideRows(const QString &html)
{
    QList<KeyRow> rows;
    const QRegularExpression row(
        QStringLiteral("<tr class=\"keys\"><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>"));
    auto plain = [](const QString &cell) {
        return QTextDocumentFragment::fromHtml(cell).toPlainText().trimmed();
    };
    for (const QRegularExpressionMatch &match : row.globalMatch(html))
        rows.append({plain(match.captured(1)), plain(match.captured(2)), plain(match.captured(3))});
    return rows;
}

QStringList Faults(const QList<KeyRow> &documented, const QMap<QString, KeyRow> &menus)
{
    QStringList faults;
    QSet<QString> named;
    for (const KeyRow &row : documented) {
        named << row.entry;
        const auto menu = menus.constFind(row.entry);
        if (menu == menus.constEnd()) {
            faults << QStringLiteral("no menu entry \"%1\"").arg(row.entry);
            continue;
        }
        if (row.shortcut != menu->shortcut || row.accessKeys != menu->accessKeys)
            faults << QStringLiteral("\"%1\" says %2 / %3; the program has | %1 | %4 | %5 |")
                          .arg(row.entry, row.shortcut, row.accessKeys, menu->shortcut, menu->accessKeys);
    }
    for (const KeyRow &menu : menus) {
        if (!menu.shortcut.isEmpty() && !named.contains(menu.entry))
            faults << QStringLiteral("missing: | %1 | %2 | %3 |")
                          .arg(menu.entry, menu.shortcut, menu.accessKeys);
    }
    return faults;
}

TEST_F(MainWindowFixture, TheKeysTheReadmeAndTheGuideNameAreTheMenus)
{
    Start();
    struct Document {
        QString path;
        int language;
        bool guidePage;
    };
    const QString guide = QStringLiteral(ZQP3_GUIDE_PAGES);
    const Document documents[] = {
        {QStringLiteral(ZQP3_README), 0, false},
        {guide + QStringLiteral("/en/index.html"), 0, true},
        {guide + QStringLiteral("/zh/index.html"), 1, true},
    };
    for (const Document &document : documents) {
        SCOPED_TRACE(document.path.toStdString());
        Click("miLanguage", document.language == 1 ? "miChinese" : "miEnglish");
        const QString text = Read(document.path);
        const QList<KeyRow> rows = document.guidePage ? GuideRows(text) : ReadmeRows(text);
        EXPECT_GE(rows.size(), 10);
        const QStringList faults = Faults(rows, MenuRows(window_->menuBar()));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
