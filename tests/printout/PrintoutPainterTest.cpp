/*
 * Paints sample channel lists into PDF files and judges the painter by what can be read back from
 * the disk. fullPrintout builds the sample, and printToPdf paints it and returns the text of the
 * pages, so the page count the painter reports can be compared with the pages really in the file.
 * The two failure tests call PaintPrintout directly, since they need its error text and expect a
 * count of 0.
 */
#include "channellist/ChannelListPrintout.h"
#include "printout/PrintoutPainter.h"
#include "support/FullDisk.h"
#include "support/PdfText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// A printout of every channel, with a long list of features so that they
// run onto a page of their own.
ChannelListPrintout fullPrintout()
{
    ChannelListPrintout printout;
    printout.fileLine = QStringLiteral("File: full.dat");
    printout.modelLine = QStringLiteral("Model: ZQ-P3(UHF) 400 - 470(MHz)");
    for (int column = 0; column < 13; ++column)
        printout.headers.append(QStringLiteral("Head%1").arg(column));
    for (int n = 1; n <= 128; ++n) {
        // Channel n gets the frequency 400 + n, so row 1 reads 401.12500 and row 128 reads
        // 528.12500; the frequency alone tells which row was painted.
        QStringList row{QString::number(n), QStringLiteral("%1.12500").arg(400 + n)};
        for (int column = 2; column < 13; ++column)
            row.append(QStringLiteral("c%1").arg(column));
        printout.rows.append(row);
    }
    printout.featuresTitle = QStringLiteral("Optional Features");
    for (int k = 0; k < 60; ++k)
        printout.features.append({QStringLiteral("Feature%1").arg(k), QStringLiteral("value%1").arg(k)});
    return printout;
}

// The page texts come from the finished file, while the painter's own count goes out through
// `pages`, which must not be null.
QStringList printToPdf(const ChannelListPrintout &printout, const QString &pdf, int *pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    *pages = PaintPrintout(printout, printer);
    return PdfPages(pdf);
}
} // namespace

TEST(PrintoutPainter, EveryRowOnceInOrderEveryPageWithItsHeaders)
{
    QTemporaryDir dir;
    int painted = 0;
    const QStringList pages = printToPdf(fullPrintout(), dir.filePath(QStringLiteral("full.pdf")), &painted);
    // Fatal, because the later checks call constLast, which needs a page to exist.
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(painted, pages.size());

    // Runs on across the pages without a reset, so a row lost, repeated or moved at a page break
    // shows up as a wrong number.
    int nextRow = 1;
    for (int page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page);
        const QString &text = pages[page];
        EXPECT_TRUE(text.contains(QStringLiteral("File: full.dat")));
        EXPECT_TRUE(text.contains(QStringLiteral("Model: ZQ-P3(UHF) 400 - 470(MHz)")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
        // The rows of this page, in order, each channel once over all pages.
        static const QRegularExpression frequency(QStringLiteral("\\b(\\d+)\\.12500\\b"));
        bool rowsHere = false;
        for (auto match = frequency.globalMatch(text); match.hasNext();) {
            EXPECT_EQ(match.next().captured(1).toInt(), 400 + nextRow);
            ++nextRow;
            rowsHere = true;
        }
        // A page with features alone must not carry the column headers, so their presence has to
        // equal that of rows.
        EXPECT_EQ(text.contains(QStringLiteral("Head1")), rowsHere) << "column headers where channels are";
    }
    // Starts at 1 and grows by one per frequency found, so 128 rows leave it at 129.
    EXPECT_EQ(nextRow, 129);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_LT(all.indexOf(QStringLiteral("528.12500")), all.indexOf(QStringLiteral("Optional Features")));
    EXPECT_TRUE(pages.constLast().contains(QStringLiteral("Feature59")));
    EXPECT_TRUE(pages.constLast().contains(QStringLiteral("value59")));
}

TEST(PrintoutPainter, AnEmptyListStillPrintsItsHeadersOnOnePage)
{
    QTemporaryDir dir;
    ChannelListPrintout printout = fullPrintout();
    printout.rows.clear();
    // Keeps Feature0 to Feature2, few enough to share the single page with the headers.
    printout.features.resize(3);
    int painted = 0;
    const QStringList pages = printToPdf(printout, dir.filePath(QStringLiteral("empty.pdf")), &painted);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Head12")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Feature2")));
}

TEST(PrintoutPainter, AFileThatCannotBeWrittenPaintsNothing)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The parent folders are never created, so the file cannot be opened.
    printer.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
    QString error;
    EXPECT_EQ(PaintPrintout(fullPrintout(), printer, &error), 0);
    EXPECT_EQ(error, QStringLiteral("No such file or directory"));
}

// A PDF is written whole or not at all: on a disk that runs full the old
// file stays and the reason is given.
TEST(PrintoutPainter, APdfOnAFullDiskPrintsNothingAndKeepsTheOldFile)
{
    FullDisk disk;
    const QString pdf = disk.filePath(QStringLiteral("channels.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("%PDF- the old one");
    }
    // Comes after the block above has closed the old file, so its bytes are on the disk before the
    // space runs out.
    disk.Fill();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString error;
    // Starts at a value other than the expected 0, so the 0 must come from the painter.
    int pages = -1;
    {
        // Lives for the painting alone; the checks below run after it is gone.
        const FullDisk::LimitHere limit(disk);
        pages = PaintPrintout(fullPrintout(), printer, &error);
    }
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(error, disk.reason());
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("%PDF- the old one"));
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // noticed.
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral(".filler"));
    EXPECT_EQ(left, QStringList{"channels.pdf"});
}
