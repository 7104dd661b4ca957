/*
 * Turns clipboard text into an HTML table by letting ReadTabText split it and writing one table
 * row per record and one cell per field.
 */
#include "channelblocks/ClipboardHtml.h"

#include "channelblocks/TabText.h"

QString ClipboardHtml(const QString &tabText)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    for (const TabLine &line : ReadTabText(tabText)) {
        html += QStringLiteral("<tr>");
        for (const QString &field : line.fields) {
            // A line end inside a cell stays one; spaces are kept as typed.
            QString cell = field.toHtmlEscaped();
            // This has to follow the escaping, or the <br> tags would be escaped too. "\r\n" goes
            // first so that no "\r" stays behind.
            cell.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))
                .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            html += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html;
}
