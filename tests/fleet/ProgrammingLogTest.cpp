// The programming log's file: cells a spreadsheet would run, logs of an
// earlier layout, rows cut short, and a filesystem that runs full.
#include "fleet/ProgrammingLog.h"
#include "support/CsvLine.h"
#include "support/MountedFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ProgrammingLogRow SampleRow(const QString &dataFile = QStringLiteral("club.dat"))
{
    ProgrammingLogRow row =
        RadioLogRow(QStringLiteral("/dev/ttyUSB0"), QString(),
                    QByteArray("ZQP3-SIMULATED\x0f\xa0\x12\xc0", 18), RadioBand{4000, 4800});
    row.dataFile = dataFile;
    row.dataFileSha256 = QByteArray(32, '\x5a');
    row.result = LogResultWritten(true);
    row.verified = true;
    return row;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every line of the log read as CSV: the number of fields of each.
QList<int> FieldCounts(const QString &path)
{
    QList<int> counts;
    for (const QString &line : QString::fromUtf8(FileBytes(path)).split('\n', Qt::SkipEmptyParts))
        counts << int(CsvLineFields(line).size());
    return counts;
}

// Appends the row in a child process whose files may not grow past limit
// bytes (writes beyond fail with EFBIG). True when the child reported success.
bool AppendWithSizeLimit(const QString &path, const ProgrammingLogRow &row, rlim_t limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        QString error;
        ::_exit(AppendProgrammingLogRow(path, row, &error) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(ProgrammingLog, ACellASpreadsheetWouldRunIsWrittenAsText)
{
    const struct {
        QString name;
        QString cell;
    } cases[] = {
        {"=SUM(1;2)+cmd.dat", "'=SUM(1;2)+cmd.dat"},
        {"+1.dat", "'+1.dat"},
        {"-2.dat", "'-2.dat"},
        {"@x.dat", "'@x.dat"},
        {"\tx.dat", "'\tx.dat"},
        {"\rx.dat", "'\rx.dat"},
        {"club=1.dat", "club=1.dat"},
        {"'quoted.dat", "'quoted.dat"},
        {"a,b \"c\".dat", "a,b \"c\".dat"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        ProgrammingLogRow row = SampleRow(each.name);
        row.leftOut = {2, 19};
        row.madeSimplex = {3};
        const QStringList fields = CsvLineFields(ProgrammingLogLine(row));
        ASSERT_EQ(fields.size(), 12);
        EXPECT_EQ(fields[5], each.cell);
        EXPECT_EQ(fields[4], "400.0-480.0 MHz");
        EXPECT_EQ(fields[7], "written, verified");
        EXPECT_EQ(fields[9], "2 19");
        EXPECT_EQ(fields[10], "3");
        EXPECT_EQ(fields[11], ""); // nothing noted as sent
    }
}

TEST(ProgrammingLog, ALogOfTheEarlierLayoutIsMovedAsideWhole)
{
    QTemporaryDir dir;
    const QString path = ProgrammingLogPath(dir.path());
    const QByteArray old = QByteArray(ProgrammingLogNineColumnHeader)
        + "\n2026-12-01T10:00:00+01:00,/dev/ttyUSB0,,5a,400.0-480.0 MHz,club.dat,ab,written,no\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QString error;
    ASSERT_TRUE(AppendProgrammingLogRow(path, SampleRow(), &error)) << error.toStdString();

    const QStringList aside = QDir(dir.path()).entryList({"programming-log-before-*.csv"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    EXPECT_EQ(FileBytes(QDir(dir.path()).filePath(aside[0])), old);
    EXPECT_TRUE(FileBytes(path).startsWith(QByteArray(ProgrammingLogHeader) + '\n'));
    EXPECT_EQ(FieldCounts(path), (QList<int>{12, 12}));
}

TEST(ProgrammingLog, ALogEndingInHalfARowGetsALineEndBeforeTheNextRow)
{
    QTemporaryDir dir;
    const QString path = ProgrammingLogPath(dir.path());
    const QByteArray cut = QByteArray(ProgrammingLogHeader) + "\n2026-12-01T10:00:00+01:00,/dev/ttyU";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cut);
    }
    QString error;
    ASSERT_TRUE(AppendProgrammingLogRow(path, SampleRow(), &error)) << error.toStdString();
    EXPECT_TRUE(FileBytes(path).startsWith(cut + '\n'));
    const QStringList lines = QString::fromUtf8(FileBytes(path)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(CsvLineFields(lines[2]).size(), 12);
    EXPECT_EQ(CsvLineFields(lines[2])[1], "/dev/ttyUSB0");
}

// A row that does not fit is cut back to the log as it was, with the reason;
// once there is room again the next row is whole and every line reads back.
TEST(ProgrammingLog, AFilesystemThatRunsFullNeverHoldsHalfARow)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("data");
    SmallFolder small(folder);
    const QString path = ProgrammingLogPath(folder);
    const ProgrammingLogRow row = SampleRow();
    QString error;
    ASSERT_TRUE(AppendProgrammingLogRow(path, row, &error)) << error.toStdString();
    const qsizetype rowSize = ProgrammingLogLine(row).toUtf8().size() + 1;

    QByteArray before;
    if (small.problem().empty()) {
        // A tmpfs gives room a page at a time: the log is grown to end in
        // its last page, so the next row needs a page that is not there.
        while (QFileInfo(path).size() + rowSize <= 4096)
            ASSERT_TRUE(AppendProgrammingLogRow(path, row, &error)) << error.toStdString();
        small.fill();
        before = FileBytes(path);
        EXPECT_FALSE(AppendProgrammingLogRow(path, row, &error));
        EXPECT_TRUE(error.startsWith(path + ": ")) << error.toStdString();
        EXPECT_TRUE(error.contains("No space left on device")) << error.toStdString();
        EXPECT_EQ(FileBytes(path), before);
        small.empty();
    } else {
        // Without root: the row may grow the file by 20 bytes only.
        before = FileBytes(path);
        EXPECT_FALSE(AppendWithSizeLimit(path, row, rlim_t(before.size() + 20)));
        EXPECT_EQ(FileBytes(path), before);
    }
    ASSERT_TRUE(AppendProgrammingLogRow(path, row, &error)) << error.toStdString();
    const QByteArray after = FileBytes(path);
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(after.mid(before.size()), ProgrammingLogLine(row).toUtf8() + '\n');
    for (const int count : FieldCounts(path))
        EXPECT_EQ(count, 12);
}
