// Every file of tests/fuzz/corpus/<target> through its fuzz target, built
// with the regular compiler: an input the fuzzer once found stays fixed.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The failure handler is one global for the process, so it is set before each target's test and
// reset after it.
class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {
protected:
    void SetUp() override { fuzzcheck::setFailureHandler(fuzzcheck::throwFailure); }
    void TearDown() override { fuzzcheck::setFailureHandler(nullptr); }
};

TEST_P(CorpusReplay, EveryFileKeepsTheTargetsProperties)
{
    const FuzzTarget target = GetParam();
    const QDir folder(QStringLiteral(ZQP3_FUZZ_CORPUS "/") + QString::fromLatin1(target.name));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    // entryList() is also empty for a missing folder, so a target without a corpus fails here
    // instead of passing with nothing run.
    ASSERT_FALSE(files.isEmpty()) << "no corpus in " << folder.path().toStdString();
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        try {
            target.run(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size()));
        } catch (const fuzzcheck::Failure &failure) {
            // ADD_FAILURE() does not return, so the loop goes on; the ASSERT above ends this
            // target's test at a file that cannot be opened.
            ADD_FAILURE() << file.fileName().toStdString() << ": " << failure.message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget> &info) {
                             // The name becomes part of the test's name, where gtest takes only
                             // ASCII letters, digits and underscores, without duplicates.
                             return std::string(info.param.name);
                         });

} // namespace
