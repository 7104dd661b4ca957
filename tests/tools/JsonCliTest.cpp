// zqp3-cli --json: the one document write, read, check and diff print on
// standard output, parsed back, for radios that work and radios that fail.
#include "files/DataFile.h"
#include "link/LinkFixtures.h"
#include "model/ChannelCodec.h"
#include "model/ProgramState.h"
#include "support/CliRun.h"
#include "support/RadioSim.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace linktest;

namespace {

// The band limits count in steps of 0.1 MHz: 4000 and 4800 come back in the document as
// "400.0-480.0 MHz".
const QStringList kUhf{"--band-low", "4000", "--band-high", "4800"};
// The document tells a radio's id as lower-case hex, two digits a byte, so the 14 bytes here
// become 28 digits beginning 5a515033.
const QString kRadioId = QByteArray("ZQP3-SIMULATED").toHex();

// The whole of standard output as one JSON object; fails the test when it is not.
QJsonObject Document(const CliRun &run)
{
    // fromJson takes exactly one document: a progress line before it or a second object after it
    // is a parse error. The checks do not stop the test, since a function that returns a value
    // cannot use ASSERT; on bad output the caller gets an empty object and its own look-ups fail
    // as well.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// The channel numbers of a JSON array, in its order. A key that is absent or no array gives an
// empty list, and an entry that is no number gives 0, so a wrong shape shows up as a wrong list
// when compared.
QList<int> Numbers(const QJsonValue &value)
{
    QList<int> numbers;
    for (const QJsonValue &number : value.toArray())
        numbers << number.toInt();
    return numbers;
}

// Every radio object has the same keys, whatever the verb.
void ExpectRadioKeys(const QJsonObject &radio)
{
    // A failed radio must have these too, with empty values where nothing is known. Keys that the
    // tests look up by themselves, such as reason, file, logged and differenceCount, are not in
    // this list.
    for (const char *key : {"device", "byIdName", "radioId", "band", "result", "resultText", "verified",
                            "leftOut", "madeSimplex", "differences"})
        EXPECT_TRUE(radio.contains(key)) << key;
}

// One radio that answers and one that stays silent, so that a single command can meet success and
// failure together. Each test gets a new fixture, and with it a radio that has not been written
// yet; within a test the radio keeps what an earlier command wrote. The simulators are declared
// after the folders and so are destroyed before them.
class JsonCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is kept first, for TearDown to put back. GoogleTest runs TearDown even
        // when an ASSERT below ends SetUp, so the temporary folder does not stay in the
        // environment for later tests.
        dataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
        ProgramChannels(state_);
        file_ = dir_.filePath("club.dat");
        ASSERT_TRUE(datafile::WriteDataFile(state_.RadioImage, file_).isEmpty());
        // The radio starts with other contents than club.dat, so a write has something to change
        // and a read gives a file that differs from club.dat. The memory is set before the
        // simulator starts.
        radio_.setMemory(RandomImage(61).toByteArray());
        ASSERT_TRUE(radio_.start());
        ASSERT_TRUE(silent_.start());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", dataHome_); }

    QTemporaryDir data_;
    QByteArray dataHome_;
    QTemporaryDir dir_;
    ProgramState state_;
    QString file_;
    RadioSim radio_{kUhf};
    RadioSim silent_{kUhf + QStringList{"--silent"}};
};

} // namespace

TEST_F(JsonCli, WriteThenCheckAndDiffTellEachRadioAsObjects)
{
    // The silent radio alone brings the status to 3; the other one is still written and verified,
    // and both get an object, in the order of the --port arguments.
    const CliRun write = RunCli({"write", "--json", "--verify", "--drop-out-of-band", "--port",
                                 radio_.devicePath(), "--port", silent_.devicePath(), file_});
    EXPECT_EQ(write.exitCode, 3) << write.err.toStdString();
    QJsonObject document = Document(write);
    EXPECT_EQ(document["command"].toString(), "write");
    EXPECT_EQ(document["file"].toString(), file_);
    QJsonArray radios = document["radios"].toArray();
    ASSERT_EQ(radios.size(), 2);
    QJsonObject written = radios[0].toObject();
    ExpectRadioKeys(written);
    EXPECT_EQ(written["device"].toString(), radio_.devicePath());
    EXPECT_EQ(written["radioId"].toString(), kRadioId);
    EXPECT_EQ(written["band"].toString(), "400.0-480.0 MHz");
    EXPECT_EQ(written["result"].toString(), "written");
    EXPECT_EQ(written["resultText"].toString(), "written, verified");
    EXPECT_TRUE(written["verified"].toBool());
    // With --drop-out-of-band the write goes on without channels 2 and 19 and with 3 and 127 made
    // simplex, and names them by number. The later check and diff count on this state of the
    // radio.
    EXPECT_EQ(Numbers(written["leftOut"]), (QList<int>{2, 19}));
    EXPECT_EQ(Numbers(written["madeSimplex"]), (QList<int>{3, 127}));
    EXPECT_TRUE(written["differences"].toArray().isEmpty());
    EXPECT_TRUE(written["logged"].toBool());
    QJsonObject failed = radios[1].toObject();
    ExpectRadioKeys(failed);
    EXPECT_EQ(failed["result"].toString(), "failed");
    EXPECT_EQ(failed["reason"].toString(), "no answer to the handshake (step 0)");
    // The handshake got no answer, so there is no id to tell; the key stays, with an empty string.
    EXPECT_EQ(failed["radioId"].toString(), "");
    EXPECT_FALSE(failed["verified"].toBool());

    // The radio written holds the file as written; after a change it differs.
    ProgramState changed = state_;
    // Only the copy and its file change: channel 1 goes from 470.00000 to 471.00000, while the
    // radio and club.dat keep the old frequency.
    EncodeFreq(changed, 1, "Rx", "471.00000", "");
    const QString changedFile = dir_.filePath("changed.dat");
    ASSERT_TRUE(datafile::WriteDataFile(changed.RadioImage, changedFile).isEmpty());
    const CliRun check = RunCli({"check", "--json", "--port", radio_.devicePath(), changedFile});
    EXPECT_EQ(check.exitCode, 1) << check.err.toStdString();
    // The same comparison as text, to hold against the objects of check. It needs --as-written, as
    // check already compares with what a write would have put into this radio.
    const CliRun diffLines = RunCli({"diff", "--port", radio_.devicePath(), "--as-written", changedFile});
    EXPECT_EQ(diffLines.exitCode, 1);
    document = Document(check);
    EXPECT_EQ(document["command"].toString(), "check");
    radios = document["radios"].toArray();
    ASSERT_EQ(radios.size(), 1);
    const QJsonObject differs = radios[0].toObject();
    ExpectRadioKeys(differs);
    EXPECT_EQ(differs["result"].toString(), "differs");
    const QJsonArray differences = differs["differences"].toArray();
    // The count is told three times and must agree: the number, the length of the array and the
    // bracket in the text. One difference gives "checked: differs (1)".
    EXPECT_EQ(differs["differenceCount"].toInt(), differences.size());
    EXPECT_EQ(differs["resultText"].toString(), QString("checked: differs (%1)").arg(differences.size()));
    EXPECT_EQ(Numbers(differs["leftOut"]), (QList<int>{2, 19}));
    // One object per line diff prints, in its order, the line as its text.
    QStringList texts;
    for (const QJsonValue &difference : differences)
        texts << difference["text"].toString();
    EXPECT_EQ(texts, diffLines.out.split('\n', Qt::SkipEmptyParts));
    // Two empty lists would also pass the comparison above, so at least one difference is required
    // before the first is looked at.
    ASSERT_FALSE(differences.isEmpty());
    const QJsonObject first = differences[0].toObject();
    EXPECT_EQ(first["kind"].toString(), "channel");
    EXPECT_EQ(first["channel"].toInt(), 1);
    EXPECT_EQ(first["column"].toString(), "Rx Freq");
    // The file is the first side and the radio the second: 471.00000 is from changed.dat,
    // 470.00000 is what the write left in the radio.
    EXPECT_EQ(first["first"].toString(), "471.00000");
    EXPECT_EQ(first["second"].toString(), "470.00000");

    // Against the file it was written from, the radio counts as the same although channels 2 and
    // 19 were left out, since --as-written allows for what the write did.
    const CliRun diff = RunCli({"diff", "--json", "--port", radio_.devicePath(), "--as-written", file_});
    EXPECT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    document = Document(diff);
    EXPECT_EQ(document["command"].toString(), "diff");
    ASSERT_EQ(document["radios"].toArray().size(), 1);
    const QJsonObject same = document["radios"].toArray()[0].toObject();
    ExpectRadioKeys(same);
    EXPECT_EQ(same["result"].toString(), "same");
    EXPECT_EQ(same["radioId"].toString(), kRadioId);
    EXPECT_TRUE(same["differences"].toArray().isEmpty());
}

TEST_F(JsonCli, ReadAndDiffOfTwoFilesAndFailuresBeforeAnyRadio)
{
    QTemporaryDir out;
    // With two ports the last argument is a folder, and each radio read gets a file of its own
    // there.
    const CliRun read =
        RunCli({"read", "--json", "--port", radio_.devicePath(), "--port", silent_.devicePath(), out.path()});
    EXPECT_EQ(read.exitCode, 3) << read.err.toStdString();
    QJsonObject document = Document(read);
    EXPECT_EQ(document["command"].toString(), "read");
    const QJsonArray radios = document["radios"].toArray();
    ASSERT_EQ(radios.size(), 2);
    const QJsonObject readRadio = radios[0].toObject();
    ExpectRadioKeys(readRadio);
    EXPECT_EQ(readRadio["result"].toString(), "read");
    EXPECT_EQ(readRadio["band"].toString(), "400.0-480.0 MHz");
    // The test does not know the file name the tool picks; it takes it from the document and then
    // uses it for the diff below.
    const QString readFile = readRadio["file"].toString();
    EXPECT_EQ(readRadio["resultText"].toString(), "read " + readFile);
    EXPECT_TRUE(QFileInfo(readFile).isFile()) << readFile.toStdString();
    EXPECT_EQ(radios[1].toObject()["result"].toString(), "failed");
    EXPECT_EQ(radios[1].toObject()["reason"].toString(), "no answer to the handshake (step 0)");

    // The file read from the radio against the file: the channels the radio
    // holds differ from those of club.dat.
    const CliRun diff = RunCli({"diff", "--json", file_, readFile});
    EXPECT_EQ(diff.exitCode, 1) << diff.err.toStdString();
    document = Document(diff);
    // With two files there is no radio to list, so result, first and differences stand in the
    // document itself and not in an entry of radios.
    EXPECT_EQ(document["result"].toString(), "differs");
    EXPECT_EQ(document["first"].toString(), file_);
    const QJsonArray differences = document["differences"].toArray();
    ASSERT_FALSE(differences.isEmpty());
    const QStringList kinds{"channel", "option", "byte"};
    for (const QJsonValue &difference : differences) {
        EXPECT_TRUE(kinds.contains(difference["kind"].toString()))
            << difference["text"].toString().toStdString();
        EXPECT_FALSE(difference["text"].toString().isEmpty());
    }

    // A command that fails before any radio is asked: one document with the error.
    const QString missing = dir_.filePath("missing.dat");
    // For read with two ports the missing path stands for the folder, for the other commands it is
    // a data file. The ports belong to running simulators, so the path is the only thing wrong.
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"check", "--json", "--port", radio_.devicePath(), missing}, 3},
        {{"write", "--json", "--port", radio_.devicePath(), missing}, 3},
        {{"diff", "--json", file_, missing}, 3},
        {{"read", "--json", "--port", radio_.devicePath(), "--port", silent_.devicePath(), missing}, 3},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.args.join(' ').toStdString());
        const CliRun run = RunCli(each.args);
        EXPECT_EQ(run.exitCode, each.exitCode) << run.err.toStdString();
        document = Document(run);
        EXPECT_EQ(document["command"].toString(), each.args[0]);
        EXPECT_TRUE(document["error"].toString().startsWith(missing)) << run.out.toStdString();
        // This holds for an empty array and for an absent key alike, since toArray gives an empty
        // array for both.
        EXPECT_TRUE(document["radios"].toArray().isEmpty());
    }
}
