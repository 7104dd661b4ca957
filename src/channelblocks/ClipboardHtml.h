#pragma once

#include <QString>

// The rows of a tab-separated clipboard text (TabText) as an HTML table, the
// form spreadsheets paste as cells without asking how to split the text: the
// same rows and the same cells, each cell's text as it stands.
QString ClipboardHtml(const QString &tabText);
