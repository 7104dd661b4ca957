/*
 * Checks the conversion between the radio image and the data file, from bytes in memory up to
 * reading and saving on disk. An image is first given a 16-byte head, then packed in repeated
 * passes, and the number of passes is appended as the last byte. One helper packs any plain bytes,
 * so the head check can be tested apart from the unpacking; damaged files are made by patching a
 * good one. The disk tests compare result codes, system error texts and what is left in a
 * temporary folder.
 */
#include "files/DataFile.h"

#include "DataFileFixtures.h"
#include "files/AtomicWrite.h"
#include "files/Zivavevava.h"
#include "model/ProgramState.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

#include <unistd.h>

namespace {

MemoryImage defaultImage()
{
    ProgramState state;
    state.BuildDefaultImage();
    return state.RadioImage;
}

// Packs the given bytes as they are, without building a head, so that a wrong head or length comes
// wrapped in a well-formed file. A refusal is then due to the plain form and not to the packing.
// EncodeData works on the copy in place.
QByteArray encodePlain(const QByteArray &plain)
{
    zivavevava::Bytes work(plain.begin(), plain.end());
    EXPECT_TRUE(zivavevava::EncodeData(work));
    return QByteArray(reinterpret_cast<const char *>(work.data()), static_cast<qsizetype>(work.size()));
}

} // namespace

TEST(DataFile, DefaultImageGivesTheKnownFileWithTheCurrentSignature)
{
    const QByteArray plain = datafile::BuildPlainForm(defaultImage());
    // The plain form is 16 bytes of head and the 4096 bytes of the image, 4112 in all.
    ASSERT_EQ(plain.size(), 4112);
    EXPECT_EQ(plain.left(16), QByteArray("VUREVU") + QByteArray(10, char(0xFF)));

    // The six accepted passes and their lengths; the seventh is rejected.
    zivavevava::Bytes work(plain.begin(), plain.end());
    // EncodePass replaces the buffer with its output and returns false when it rejects a pass. The
    // lengths shrink from 4112 to 76 and then grow to 77, so a pass is not rejected merely for
    // growing. The file is one byte longer, 78, for the pass count.
    std::vector<size_t> lengths;
    while (zivavevava::EncodePass(work))
        lengths.push_back(work.size());
    EXPECT_EQ(lengths, (std::vector<size_t>{636, 150, 88, 78, 76, 77}));

    const std::optional<QByteArray> file = datafile::EncodeImage(defaultImage());
    ASSERT_TRUE(file);
    QByteArray expected = EarlierDefaultImageFile();
    ASSERT_EQ(expected.size(), 78);
    EXPECT_EQ(expected.mid(52, 6), "SLQFEO");
    // The signature survives the passes as plain letters, so swapping those six bytes is all that
    // separates the earlier file from the current one.
    expected.replace(52, 6, "VUREVU");
    EXPECT_EQ(file->toHex(' '), expected.toHex(' '));
}

TEST(DataFile, EarlierSignatureFileOpensToTheDefaultImage)
{
    const std::optional<MemoryImage> image = datafile::DecodeImage(EarlierDefaultImageFile());
    ASSERT_TRUE(image);
    EXPECT_TRUE(*image == defaultImage());
}

TEST(DataFile, PlainFormChecks)
{
    // Marks on the first and the last byte of the image show whether decoding shifts it or cuts it
    // off.
    MemoryImage image = defaultImage();
    image.at(0, 0) = 0x12;
    image.at(255, 15) = 0x34;
    const QByteArray good = datafile::BuildPlainForm(image);
    auto withHead = [&](const QByteArray &head) { return QByteArray(good).replace(0, head.size(), head); };

    struct Case {
        const char *name;
        QByteArray plain;
        bool opens;
    };
    // The six letters must match one signature exactly, case included, while the ten filler bytes
    // are ignored. Mixed means the first four letters of one and the last two of the other. The
    // length has to be exactly 4112 bytes.
    const Case cases[] = {
        {"current signature", good, true},
        {"earlier signature", withHead("SLQFEO"), true},
        {"other filler bytes", withHead(QByteArray("VUREVU") + QByteArray(10, '\0')), true},
        {"lower case", withHead("vurevu"), false},
        {"one letter of case", withHead("VUREVu"), false},
        {"one letter changed", withHead("VUREVV"), false},
        {"mixed signatures", withHead("VUREEO"), false},
        {"earlier in lower case", withHead("slqfeo"), false},
        {"4111 bytes", good.left(4111), false},
        {"4113 bytes", good + char(0xFF), false},
        {"image only", good.mid(16), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MemoryImage> decoded = datafile::DecodeImage(encodePlain(c.plain));
        ASSERT_EQ(decoded.has_value(), c.opens);
        if (decoded) {
            EXPECT_TRUE(*decoded == image);
        }
    }
}

// Damaged files must be refused: never a crash, a hang or an image made of
// part of the data.
TEST(DataFile, TruncatedAndCorruptFilesAreRefused)
{
    const QByteArray good = *datafile::EncodeImage(defaultImage());
    auto patched = [&](int at, const QByteArray &bytes) {
        return QByteArray(good).replace(at, bytes.size(), bytes);
    };
    struct Case {
        const char *name;
        QByteArray file;
    };
    // The pass count is byte 77 with the value 6, so 7 and 5 are its neighbours. Bytes 0 to 2 hold
    // the control length and bytes 4 to 6 a count of 9, high byte first, hence the 0A and 08.
    const Case cases[] = {
        {"empty", {}},
        {"only a zero pass count", QByteArray(1, '\0')},
        {"pass count one too high", patched(77, QByteArray(1, 7))},
        {"pass count one too low", patched(77, QByteArray(1, 5))},
        {"pass count 255", patched(77, QByteArray(1, char(255)))},
        {"control length past the end", patched(0, QByteArray::fromHex("FFFFFF"))},
        {"control length below its head", patched(0, QByteArray::fromHex("000003"))},
        {"control stream cut short", patched(0, QByteArray::fromHex("000006"))},
        {"count one higher", patched(4, QByteArray::fromHex("00000A"))},
        {"count one lower", patched(4, QByteArray::fromHex("000008"))},
        {"header shorter than seven bytes", QByteArray::fromHex("0000070001")},
        {"a line of text", "This is not a data file.\r\n"},
        {"last byte missing", good.left(77)},
        {"first half", good.left(39)},
        {"an extra byte", good + char(0)},
        {"the file twice", good + good},
        {"over the size limit", QByteArray(datafile::MaxFileSize + 1, char(0x01))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(datafile::DecodeImage(c.file));
    }

    // Every shorter prefix is refused; every single-byte change either is
    // refused or gives a whole image.
    for (int length = 0; length < good.size(); ++length)
        EXPECT_FALSE(datafile::DecodeImage(good.left(length))) << "prefix " << length;
    // Three masks on 78 bytes make 234 changes; more than 78 * 3 / 2 = 117, over half, must be
    // refused. No mask is zero, so each one really alters the byte.
    int refused = 0;
    for (int at = 0; at < good.size(); ++at) {
        for (char mask : {char(0x01), char(0x80), char(0xFF)}) {
            QByteArray bad = good;
            bad[at] = char(bad[at] ^ mask);
            refused += !datafile::DecodeImage(bad).has_value();
        }
    }
    // Most changes upset the structure; the rest land in literals and give
    // another image of the right size.
    EXPECT_GT(refused, good.size() * 3 / 2);
}

TEST(DataFile, RoundTripsOfRandomAndStructuredImages)
{
    // The fixed seed repeats the same images in each run, so a reported case number can be looked
    // at again.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 1500; ++i) {
        MemoryImage image = defaultImage();
        switch (i % 3) {
        case 0: // every byte random
            for (int at = 0; at < MemoryImage::Size; ++at)
                image[at] = static_cast<uint8_t>(byte(rng));
            break;
        case 1: // some channel records filled, the rest as new
            for (int n = 1; n <= 128; ++n) {
                // Values 0 to 63 out of 256 fill about a quarter of the 128 channels, 14 bytes
                // each.
                if (byte(rng) < 64) {
                    for (int k = 0; k < 14; ++k)
                        image[ProgramState::ChannelRecordOffset(n) + k] = static_cast<uint8_t>(byte(rng));
                }
            }
            break;
        case 2: // runs of a few values
            for (int at = 0; at < MemoryImage::Size;) {
                // Runs of 1 to 40 bytes with one of the values 00, 55, AA or FF; the inner loop
                // stops at the end of the image, so the last run may be shorter.
                const int run = 1 + byte(rng) % 40;
                const auto value = static_cast<uint8_t>(byte(rng) % 4 * 0x55);
                for (int k = 0; k < run && at < MemoryImage::Size; ++k)
                    image[at++] = value;
            }
            break;
        }
        const std::optional<QByteArray> file = datafile::EncodeImage(image);
        ASSERT_TRUE(file);
        const std::optional<MemoryImage> back = datafile::DecodeImage(*file);
        ASSERT_TRUE(back) << "case " << i;
        ASSERT_TRUE(*back == image) << "case " << i;
    }
}

TEST(DataFile, ReadDataFileReportsEachKindOfFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("good.dat");
    const QString empty = dir.filePath("empty.dat");
    const QString text = dir.filePath("text.dat");
    // The good file bears the earlier signature, so this also takes such a file through the whole
    // read path. An empty file has a status of its own, apart from a file that does not decode.
    writeAll(good, EarlierDefaultImageFile());
    writeAll(empty, {});
    writeAll(text, "hello\n");

    EXPECT_EQ(datafile::ReadDataFile(good).status, datafile::ReadResult::Status::Ok);
    EXPECT_TRUE(datafile::ReadDataFile(good).image == defaultImage());
    EXPECT_EQ(datafile::ReadDataFile(empty).status, datafile::ReadResult::Status::Empty);
    EXPECT_EQ(datafile::ReadDataFile(text).status, datafile::ReadResult::Status::WrongType);
    const datafile::ReadResult missing = datafile::ReadDataFile(dir.filePath("missing.dat"));
    EXPECT_EQ(missing.status, datafile::ReadResult::Status::IoError);
    EXPECT_EQ(missing.errorText, "No such file or directory");
}

TEST(DataFile, SavingReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    // The old file is far longer than the 78 new bytes, so an overwrite without truncation would
    // leave a tail of x.
    writeAll(path, QByteArray(10000, 'x'));
    ASSERT_EQ(datafile::WriteDataFile(defaultImage(), path), QString());
    EXPECT_EQ(readAll(path), *datafile::EncodeImage(defaultImage()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"}) << "no file left beside it";
}

// Root is not stopped by permission bits, so the read-only file every user
// has is /proc/version: root gets as far as the temporary file beside it,
// which the kernel refuses; anyone else is stopped by the write permission.
// Users other than root also try a file of their own made read-only. The
// other targets are refused whoever asks: a folder that does not exist, a
// path through a regular file, and a target that is a folder.
TEST(DataFile, FailedSavesReportTheSystemErrorAndKeepExistingFiles)
{
    QTemporaryDir dir;
    const QByteArray oldContents("old contents");
    const QString existing = dir.filePath("existing.dat");
    writeAll(existing, oldContents);
    const bool root = geteuid() == 0;
    const QString readOnly = dir.filePath("readonly.dat");
    writeAll(readOnly, oldContents);
    ASSERT_TRUE(QFile::setPermissions(
        readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString folderTarget = dir.filePath("folder.dat");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dat"));
    // The file inside shows afterwards that the folder was neither emptied nor replaced.
    writeAll(folderTarget + "/inside", oldContents);
    const QByteArray procVersion = readAll("/proc/version");

    struct Case {
        const char *name;
        QString path;
        QString error;
    };
    const Case cases[] = {
        {"read-only file", "/proc/version", root ? "No such file or directory" : "is not writable"},
        {"own read-only file", readOnly, "is not writable"},
        {"missing folder", dir.filePath("missing/a.dat"), "No such file or directory"},
        {"parent is a file", existing + "/a.dat", "Not a directory"},
        {"target is a folder", folderTarget, "refers to a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Root could save here, and the later check that the file still has its old contents would
        // fail.
        if (root && c.path == readOnly)
            continue;
        const QString error = datafile::WriteDataFile(defaultImage(), c.path);
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    }
    EXPECT_EQ(readAll(existing), oldContents);
    EXPECT_EQ(readAll(readOnly), oldContents);
    EXPECT_EQ(readAll(folderTarget + "/inside"), oldContents);
    EXPECT_EQ(readAll("/proc/version"), procVersion);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"existing.dat", "folder.dat", "readonly.dat"}))
        << "no temporary file left behind";
}
