// zqp3-cli on a disk that runs full and with a standard output that takes
// nothing: every failed write ends the command with status 3 and the
// system's reason, and leaves the old files whole and no new empty one.
#include "files/DataFile.h"
#include "link/LinkFixtures.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/FullDisk.h"
#include "support/RadioSim.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace linktest;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files in a folder, the tmpfs filler left out.
QStringList FilesIn(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeAll(QStringLiteral(".filler"));
    return files;
}

// A new image whose settings row differs in one byte.
MemoryImage ImageWithSetting(int value)
{
    ProgramState state;
    state.BuildDefaultImage();
    state.RadioImage[MemoryImage::SettingsRow * MemoryImage::Cols + 1] = static_cast<uint8_t>(value);
    return state.RadioImage;
}

} // namespace

TEST(FullDiskCli, WritingAFileOnAFullDiskExits3WithTheReasonAndKeepsTheOldFile)
{
    FullDisk disk;
    const QString data = disk.filePath("radio.dat");
    const QString list = disk.filePath("radio.csv");
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithSetting(3), data).isEmpty());
    {
        QFile old(list);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old list\n");
    }
    const QByteArray dataBefore = ReadAll(data);
    const QByteArray listBefore = ReadAll(list);
    disk.Fill();

    struct Case {
        const char *name;
        QStringList args;
        QString target;
    };
    const Case cases[] = {
        {"set-options over its input", {"set-options", data, data, "squelch=5"}, data},
        {"export-csv over a list", {"export-csv", data, list}, list},
        {"export-csv to a new list",
         {"export-csv", data, disk.filePath("new.csv")},
         disk.filePath("new.csv")},
        {"decode to a new image", {"decode", data, disk.filePath("image.bin")}, disk.filePath("image.bin")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args, 60000, [&disk](QProcess &process) { disk.LimitChild(process); });
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, c.target + ": " + disk.reason() + "\n");
    }
    EXPECT_EQ(ReadAll(data), dataBefore);
    EXPECT_EQ(ReadAll(list), listBefore);
    EXPECT_EQ(FilesIn(disk.path()), (QStringList{"radio.csv", "radio.dat"})) << "no new file, empty or not";
}

// The radio is read to the end; then the file cannot be written.
TEST(FullDiskCli, AReadOfOneRadioOrOfTwoOntoAFullDiskLeavesNoFile)
{
    FullDisk disk;
    QDir(disk.path()).mkdir("two");
    disk.Fill();
    std::vector<std::unique_ptr<RadioSim>> radios;
    for (int i = 0; i < 2; ++i) {
        radios.push_back(std::make_unique<RadioSim>());
        radios.back()->setMemory(RandomImage(40 + i).toByteArray());
        ASSERT_TRUE(radios.back()->start()) << radios.back()->log().toStdString();
    }
    // Under a size limit the port's lock file must still be written; the
    // radios' data files, random channels, are some kilobytes.
    const auto limited = [&disk](QProcess &process) { disk.LimitChild(process, 512); };

    const QString one = disk.filePath("one.dat");
    const CliRun single = RunCli({"read", "--port", radios[0]->devicePath(), one}, 60000, limited);
    EXPECT_EQ(single.exitCode, 3);
    EXPECT_TRUE(single.err.endsWith(one + ": " + disk.reason() + "\n")) << single.err.toStdString();
    // The radio was read whole first: its session ended with the end frame.
    EXPECT_TRUE(radios[0]->waitForSessionsEnded(1)) << radios[0]->log().toStdString();

    const QString folder = disk.filePath("two");
    const CliRun several =
        RunCli({"read", "--port", radios[0]->devicePath(), "--port", radios[1]->devicePath(), folder}, 60000,
               limited);
    EXPECT_EQ(several.exitCode, 3);
    const QStringList lines = several.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << several.out.toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[i].startsWith(radios[size_t(i)]->devicePath() + ": failed: "))
            << lines[i].toStdString();
        EXPECT_FALSE(lines[i].contains(": read ")) << lines[i].toStdString();
    }
    EXPECT_EQ(several.err.count(": " + disk.reason() + "\n"), 2) << several.err.toStdString();
    EXPECT_EQ(FilesIn(disk.path()), QStringList{});
    EXPECT_EQ(FilesIn(folder), QStringList{});
}

// What a command prints is its data: a standard output that takes nothing
// (here /dev/full) is a failure, whatever the command's status would be.
TEST(FullDiskCli, PrintingIntoAFullDeviceExits3WithTheReason)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.dat");
    const QString b = dir.filePath("b.dat");
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithSetting(3), a).isEmpty());
    ASSERT_TRUE(datafile::WriteDataFile(ImageWithSetting(5), b).isEmpty());
    const auto intoFull = [](QProcess &process) {
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    };

    const QList<QStringList> commands = {
        {"channels", a}, {"options", a}, {"diff", a, b}, {"export-csv", a, "-"}, {"channels", "--help"},
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = RunCli(args, 60000, intoFull);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, "stdout: No space left on device\n");
        // And into a pipe, as ever.
        const CliRun piped = RunCli(args);
        EXPECT_TRUE(piped.exitCode == 0 || (args[0] == "diff" && piped.exitCode == 1)) << piped.exitCode;
        EXPECT_FALSE(piped.out.isEmpty());
    }
}
