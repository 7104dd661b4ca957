/*
 * Reads the '&' markers of captions and checks menus with them. MenuAccessKeyFaults asks AccessKey
 * for each entry's key, then calls itself for submenus, adding their lines to its own.
 */
#include "AccessKeys.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QRegularExpression>

QChar AccessKey(const QString &caption)
{
    // Stops one short of the end, so a trailing '&' is no marker and at(i + 1) stays in range.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i; // a plain ampersand
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

QString CaptionAsRead(const QString &caption)
{
    QString text = caption;
    // Matches go left to right in pairs, so "A&&B" becomes "A&B".
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

QStringList MenuAccessKeyFaults(const QString &where, const QList<QAction *> &entries)
{
    QStringList faults;
    // Local to one call, so a submenu may reuse its parent's keys. The first holder stays, and
    // later duplicates are reported against it.
    QHash<QChar, QString> taken; // access key -> the caption that has it
    for (QAction *entry : entries) {
        if (entry->isSeparator() || (!entry->isVisible() && entry->text().isEmpty()))
            continue;
        const QString caption = entry->text();
        const QChar key = AccessKey(caption);
        if (key.isNull())
            faults << QStringLiteral("%1: \"%2\" has no access key").arg(where, caption);
        else if (taken.contains(key))
            faults << QStringLiteral("%1: \"%2\" and \"%3\" share the access key %4")
                          .arg(where, taken.value(key), caption, key);
        else
            taken.insert(key, caption);
        if (QMenu *menu = entry->menu())
            faults << MenuAccessKeyFaults(where + QStringLiteral(" > ") + caption, menu->actions());
    }
    return faults;
}
