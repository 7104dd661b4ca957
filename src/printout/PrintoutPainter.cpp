/*
 * Lays a channel list out as pages of equally high lines and paints them on a printer or into a
 * PDF file. PaintPrintout picks the route, and both routes share PaintPages, which builds one
 * PageLayout on an open painter and paints its pages in turn. The layout measures texts, fits the
 * font to the page width and splits the lines into pages before anything is drawn. The result is
 * the number of pages, with 0 standing for failure.
 */
#include "printout/PrintoutPainter.h"

#include "channellist/ChannelListPrintout.h"
#include "files/AtomicWrite.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
constexpr qreal kPointSize = 9.0;
constexpr qreal kSmallestPointSize = 4.0;

// Each kind takes exactly one line height, the empty Spacer included, which lets paginate count
// lines instead of adding up heights.
enum class LineKind { TableHeader, Row, Spacer, FeaturesTitle, Feature };

struct Line {
    LineKind kind;
    int index = 0; // the row or feature
};

// Holds references to the printout and the painter, so both must outlive it. The painter must
// already be active when the layout is built, because fonts are measured on its device.
class PageLayout {
public:
    PageLayout(const ChannelListPrintout &printout, QPainter &painter, const QRectF &area)
        : printout_(printout), painter_(painter), area_(area)
    {
        font_ = painter.font();
        font_.setPointSizeF(kPointSize);
        // Any letter spacing makes the text engine leave out ligatures, so a
        // PDF's text reads "Off" and a search for it finds it, not "O\uFB00".
        // A sixteenth of a device pixel is not to be seen.
        font_.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 16);
        measureColumns();
        // The widths at full size decide the font: if the columns need 8000 units and the page has
        // 6000, 9 points become 6.75. At less than 4/9 of the needed width the size stays at 4
        // points. A new size makes the measured widths stale, hence the second measuring.
        const qreal natural = std::accumulate(widths_.begin(), widths_.end(), 0.0);
        if (natural > area_.width()) {
            font_.setPointSizeF(std::max(kSmallestPointSize, kPointSize * area_.width() / natural));
            measureColumns();
        }
        // The columns share the page's width in proportion to their texts.
        const qreal total = std::accumulate(widths_.begin(), widths_.end(), 0.0);
        // With 6000 units of text on a page of 9000, each column grows by half. If the smallest
        // font is still too wide, the factor is below 1 and the table still ends at the right
        // edge.
        for (qreal &width : widths_)
            width *= area_.width() / total;
        const QFontMetricsF metrics(font_, painter_.device());
        lineHeight_ = metrics.height() * 1.5;
        // All feature labels share the width of the longest, so the values line up in one column.
        for (const auto &feature : printout_.features)
            labelWidth_ = std::max(labelWidth_, metrics.horizontalAdvance(feature.first) + padding());
        // Needs lineHeight_, so it runs after the font size is settled.
        paginate();
    }

    int pageCount() const { return static_cast<int>(pages_.size()); }

    void paintPage(int page)
    {
        // Saving and restoring keeps the fonts and pens set for one page from reaching the next.
        painter_.save();
        paintPageHeader(page);
        // The page header takes the first line and a blank one follows; paginate leaves out the
        // same two lines when it counts what fits.
        qreal y = area_.top() + 2 * lineHeight_;
        for (const Line &line : pages_.at(page)) {
            paintLine(line, y);
            y += lineHeight_;
        }
        painter_.restore();
    }

private:
    QFont boldFont() const
    {
        QFont bold = font_;
        bold.setBold(true);
        return bold;
    }
    // Two average characters of the current font, so the gap between columns shrinks along with
    // the text.
    qreal padding() const { return QFontMetricsF(font_, painter_.device()).averageCharWidth() * 2; }

    void measureColumns()
    {
        const QFontMetricsF metrics(font_, painter_.device());
        const QFontMetricsF boldMetrics(boldFont(), painter_.device());
        widths_.assign(static_cast<size_t>(printout_.headers.size()), 0.0);
        for (int column = 0; column < printout_.headers.size(); ++column) {
            // Headers are printed in bold, so they are measured in bold. A row with fewer cells
            // than headers gives an empty text for the missing ones.
            qreal width = boldMetrics.horizontalAdvance(printout_.headers.at(column));
            for (const QStringList &row : printout_.rows)
                width = std::max(width, metrics.horizontalAdvance(row.value(column)));
            widths_[static_cast<size_t>(column)] = width + padding();
        }
    }

    void paginate()
    {
        QList<Line> lines;
        for (int row = 0; row < printout_.rows.size(); ++row)
            lines.append({LineKind::Row, row});
        if (!printout_.features.isEmpty()) {
            lines.append({LineKind::Spacer});
            lines.append({LineKind::FeaturesTitle});
        }
        for (int feature = 0; feature < printout_.features.size(); ++feature)
            lines.append({LineKind::Feature, feature});

        // An area 1000 high with lines of 30 holds (1000 - 60) / 30 = 31 lines, rounded down. At
        // least 2 are assumed, so that a row fits under the table header however small the area
        // is.
        const int perPage = std::max(2, static_cast<int>((area_.height() - 2 * lineHeight_) / lineHeight_));
        QList<Line> page{{LineKind::TableHeader}}; // the first page has the headers, even without channels
        for (const Line &line : lines) {
            // A full page is closed only when another line is waiting, so no empty page follows a
            // last page that is exactly full.
            if (page.size() >= perPage) {
                pages_.append(page);
                page.clear();
            }
            // A gap at the top of a page would separate nothing, so it is dropped.
            if (page.isEmpty() && line.kind == LineKind::Spacer)
                continue;
            // The header is repeated on pages that begin with a channel and uses one of their
            // lines: with 31 per page, 30 channels fit. Pages that begin with features go without
            // it.
            if (page.isEmpty() && line.kind == LineKind::Row)
                page.append({LineKind::TableHeader});
            page.append(line);
        }
        // The last page is added even if it is not full, so there is at least one page.
        pages_.append(page);
    }

    void paintPageHeader(int page)
    {
        painter_.setFont(font_);
        const QRectF band(area_.left(), area_.top(), area_.width(), lineHeight_);
        // The three texts share one band and differ only in alignment.
        painter_.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, printout_.fileLine);
        painter_.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, printout_.modelLine);
        painter_.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
                          PrintoutPageLine(printout_, page + 1, pageCount()));
        painter_.drawLine(band.bottomLeft(), band.bottomRight());
    }

    void paintCells(const QStringList &texts, qreal y)
    {
        qreal x = area_.left();
        for (int column = 0; column < static_cast<int>(widths_.size()); ++column) {
            const qreal width = widths_[static_cast<size_t>(column)];
            painter_.drawText(QRectF(x, y, width, lineHeight_), Qt::AlignCenter, texts.value(column));
            x += width;
        }
        // A pen of width 0 draws a line one device pixel wide at any resolution. Black is set
        // again afterwards because the pen also colours the text of the next cells.
        painter_.setPen(QPen(Qt::gray, 0));
        painter_.drawLine(QPointF(area_.left(), y + lineHeight_), QPointF(area_.right(), y + lineHeight_));
        painter_.setPen(QPen(Qt::black, 0));
    }

    void paintLine(const Line &line, qreal y)
    {
        switch (line.kind) {
        case LineKind::TableHeader:
            painter_.setFont(boldFont());
            // The grey band is filled first, as it would cover the header texts if drawn after
            // them.
            painter_.fillRect(QRectF(area_.left(), y, area_.width(), lineHeight_), QColor(230, 230, 230));
            paintCells(printout_.headers, y);
            break;
        case LineKind::Row:
            painter_.setFont(font_);
            paintCells(printout_.rows.at(line.index), y);
            break;
        case LineKind::Spacer: break;
        case LineKind::FeaturesTitle:
            painter_.setFont(boldFont());
            painter_.drawText(QRectF(area_.left(), y, area_.width(), lineHeight_),
                              Qt::AlignLeft | Qt::AlignVCenter, printout_.featuresTitle);
            break;
        case LineKind::Feature: {
            painter_.setFont(font_);
            const auto &feature = printout_.features.at(line.index);
            painter_.drawText(QRectF(area_.left(), y, labelWidth_, lineHeight_),
                              Qt::AlignLeft | Qt::AlignVCenter, feature.first);
            painter_.drawText(QRectF(area_.left() + labelWidth_, y, area_.width() - labelWidth_, lineHeight_),
                              Qt::AlignLeft | Qt::AlignVCenter, feature.second);
            break;
        }
        }
    }

    const ChannelListPrintout &printout_;
    QPainter &painter_;
    QRectF area_;
    QFont font_;
    std::vector<qreal> widths_;
    qreal lineHeight_ = 0;
    qreal labelWidth_ = 0;
    QList<QList<Line>> pages_;
};
} // namespace

namespace {

// Returns the number of pages painted, or 0 when the device cannot be opened. The resolution must
// be the one the device paints at, since the page area is worked out in its pixels.
int PaintPages(const ChannelListPrintout &printout, QPagedPaintDevice &device, int resolution)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // The painter's origin is the top left corner of the printable area.
    const QRectF printable = device.pageLayout().paintRectPixels(resolution);
    PageLayout layout(printout, painter, QRectF(QPointF(0, 0), printable.size()));
    for (int page = 0; page < layout.pageCount(); ++page) {
        // begin has already opened the first page, so three pages need two newPage calls.
        if (page > 0)
            device.newPage();
        layout.paintPage(page);
    }
    // Ending the painter completes the document; the layout is only asked for its page count after
    // that.
    painter.end();
    return layout.pageCount();
}

// Qt's PDF output does not report a write that failed; the document is made
// in memory and written as every other file is.
int PaintPdfFile(const ChannelListPrintout &printout, const QPrinter &printer, QString *error)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // The writer takes its page layout and resolution from the printer before painting starts,
        // so the PDF follows what was chosen in the dialog. The inner block destroys it before the
        // bytes in pdf are used.
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        pages = PaintPages(printout, writer, printer.resolution());
    }
    // Nothing is written to disk if no page was made. An empty text from the write counts as
    // success.
    const QString failure = pages > 0 ? WriteFileAtomically(printer.outputFileName(), pdf)
                                      : QStringLiteral("the document could not be made");
    if (failure.isEmpty())
        return pages;
    if (error)
        *error = failure;
    return 0;
}

} // namespace

// error may be null and is set only when the result is 0.
int PaintPrintout(const ChannelListPrintout &printout, QPrinter &printer, QString *error)
{
    // A print preview paints through an engine of its own; only a real PDF
    // file is made apart.
    const bool pdfFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
    if (pdfFile)
        return PaintPdfFile(printout, printer, error);
    // Reached for printers, for previews and for PDF output without a file name; here the pages go
    // straight to the printer object.
    const int pages = PaintPages(printout, printer, printer.resolution());
    if (pages == 0 && error)
        *error = QStringLiteral("the printer could not be opened");
    return pages;
}
