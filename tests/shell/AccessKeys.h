#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;

// What the keyboard reaches: access keys (the character after '&' in a
// caption, "&&" being a plain ampersand) and the menus that carry them.

// The caption's access key, upper-cased; a null QChar when it has none.
QChar AccessKey(const QString &caption);

// The caption as read out: without its access key marker ("&File" is
// "File", "文件(&F)" is "文件(F)", "&&" is "&"), as a screen reader gets it.
QString CaptionAsRead(const QString &caption);

// Walks a row of menu entries (a menu bar's or a menu's actions) and every
// menu below it, and returns one line per fault: an entry without an access
// key, or two entries of one menu sharing one. `where` names the row in the
// lines ("menu bar", "&File > Sort"). Separators and empty hidden entries
// (unused recent-file slots) are no entries.
QStringList MenuAccessKeyFaults(const QString &where, const QList<QAction *> &entries);
