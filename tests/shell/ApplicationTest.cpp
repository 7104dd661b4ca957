#include "ShellTestSupport.h"

#include "files/DataFile.h"
#include "model/ProgramState.h"

#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <memory>

namespace {

// The zqp3 program itself: a data file named on the command line is opened
// at start, --screenshot writes a picture of the main window and ends the
// program, which stores its settings on the way out.
TEST(Application, OpensTheNamedFileAndTakesAScreenshot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString data = folder.filePath(QStringLiteral("f3.dat"));
    const QString picture = folder.filePath(QStringLiteral("shot.png"));
    ProgramState state;
    state.RadioImage.at(61, 2) = 0xF3; // the model byte, stored at exit
    ASSERT_TRUE(datafile::WriteDataFile(state.RadioImage, data).isEmpty());

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int port = 1; port <= 4; ++port)
        environment.insert(QStringLiteral("ZQP3_COM%1").arg(port), QStringLiteral("/nonexistent/port"));
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(ZQP3_APP_PATH), {data, QStringLiteral("--screenshot"), picture});
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 300);
    EXPECT_GT(shot.height(), 200);

    QSettings stored(folder.filePath(QStringLiteral("config/ZQ-P3/zqp3.conf")), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Model")).toString(), QStringLiteral("243"));
}

// In a terminal without a display (an SSH login, a freshly installed package
// tried from a console), --help and a mistyped option are still answered
// instead of the program aborting for want of a windowing system.
TEST(Application, AnswersHelpAndBadOptionsWithoutADisplay)
{
    struct Case {
        QString argument;
        int exitCode;
        const char *expected; // in the output of the case
    };
    for (const Case &c : {Case{QStringLiteral("--help"), 0, "--screenshot"},
                          Case{QStringLiteral("--no-such-option"), 1, "no-such-option"}}) {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(ZQP3_APP_PATH), {c.argument});
        ASSERT_TRUE(app.waitForFinished(20000)) << qPrintable(c.argument);
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << qPrintable(c.argument);
        EXPECT_EQ(app.exitCode(), c.exitCode) << qPrintable(c.argument);
        const QByteArray output = app.readAllStandardOutput() + app.readAllStandardError();
        EXPECT_TRUE(output.contains(c.expected)) << qPrintable(c.argument) << ": " << output.toStdString();
    }
}

// Runs the program with the given arguments and a fresh settings folder, the
// ports pointing nowhere; the exit code, or -1 when it did not end.
int RunApp(const QTemporaryDir &folder, const QStringList &arguments, QByteArray *errors = nullptr)
{
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int port = 1; port <= 4; ++port)
        environment.insert(QStringLiteral("ZQP3_COM%1").arg(port), QStringLiteral("/nonexistent/port"));
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(ZQP3_APP_PATH), arguments);
    if (!app.waitForFinished(20000) || app.exitStatus() != QProcess::NormalExit)
        return -1;
    if (errors)
        *errors = app.readAllStandardError();
    return app.exitCode();
}

// The pictures of a plain start and of a start with ARGUMENTS added.
std::pair<QImage, QImage> PlainAndWith(const QTemporaryDir &folder, const QStringList &arguments)
{
    const QString plain = folder.filePath(QStringLiteral("plain.png"));
    const QString other = folder.filePath(QStringLiteral("other.png"));
    QByteArray errors;
    EXPECT_EQ(RunApp(folder, {QStringLiteral("--screenshot"), plain}, &errors), 0) << errors.toStdString();
    EXPECT_EQ(RunApp(folder, arguments + QStringList{QStringLiteral("--screenshot"), other}, &errors), 0)
        << errors.toStdString();
    return {QImage(plain), QImage(other)};
}

// --memory-map opens the memory map once the main window is up, so the
// picture shows it over the channel editor: the two pictures differ above the
// status bar (whose clock differs anyway), in the map's place.
TEST(Application, MemoryMapOptionOpensTheMapForThePicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto [before, after] = PlainAndWith(folder, {QStringLiteral("--memory-map")});
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    const QRect workspace(0, 0, before.width(), before.height() * 3 / 4);
    EXPECT_NE(before.copy(workspace), after.copy(workspace));
    // Only the map's place in the workspace changes: the channel editor's
    // rows on the left, which it leaves free, do not.
    const QRect rows(0, before.height() * 3 / 8, before.width() / 8, before.height() / 8);
    EXPECT_EQ(before.copy(rows), after.copy(rows));
}

// --child-only makes the picture that of the active child window (the
// channel editor at start): the same pixels as its place in the picture of
// the whole main window.
TEST(Application, ChildOnlyTakesTheActiveChildWindowAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto [whole, child] = PlainAndWith(folder, {QStringLiteral("--child-only")});
    const QImage mainPicture = whole.convertToFormat(QImage::Format_RGB32);
    const QImage childPicture = child.convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(childPicture.isNull());
    ASSERT_LE(childPicture.width(), mainPicture.width());
    ASSERT_LT(childPicture.height(), mainPicture.height());
    // Found by one row of the grid in its middle; then nearly every pixel
    // agrees (the frame's edge may be drawn against another background).
    const int middle = childPicture.height() / 2;
    const auto rowBytes = static_cast<size_t>(childPicture.width()) * 4;
    bool found = false;
    for (int y = middle; y + childPicture.height() - middle <= mainPicture.height() && !found; ++y)
        for (int x = 0; x + childPicture.width() <= mainPicture.width() && !found; ++x) {
            if (std::memcmp(mainPicture.constScanLine(y) + 4 * x, childPicture.constScanLine(middle),
                            rowBytes)
                != 0)
                continue;
            qsizetype differing = 0;
            for (int row = 0; row < childPicture.height(); ++row)
                for (int col = 0; col < childPicture.width(); ++col)
                    differing += mainPicture.pixel(x + col, y - middle + row) != childPicture.pixel(col, row);
            found = differing * 100 < qsizetype(childPicture.width()) * childPicture.height();
        }
    EXPECT_TRUE(found) << "the child window's picture is not part of the main window's";
}

// --show miTestMode opens the Test Mode window, and the picture is of that
// window, not of the main window.
TEST(Application, TakesAScreenshotOfTheTestModeWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("test-mode.png"));
    const QString mainPicture = folder.filePath(QStringLiteral("main.png"));
    const QStringList testMode{QStringLiteral("--show"), QStringLiteral("miTestMode"),
                               QStringLiteral("--screenshot"), picture};
    QByteArray errors;
    ASSERT_EQ(RunApp(folder, testMode, &errors), 0) << errors.toStdString();
    ASSERT_EQ(RunApp(folder, {QStringLiteral("--screenshot"), mainPicture}, &errors), 0)
        << errors.toStdString();
    const QImage shot(picture);
    const QImage mainShot(mainPicture);
    ASSERT_FALSE(shot.isNull());
    ASSERT_FALSE(mainShot.isNull());
    EXPECT_GT(shot.width(), 300);
    EXPECT_LT(shot.width(), mainShot.width());
    EXPECT_LT(shot.height(), mainShot.height());
}

TEST(Application, AnUnwritableScreenshotPathFails)
{
    QTemporaryDir folder;
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int port = 1; port <= 4; ++port)
        environment.insert(QStringLiteral("ZQP3_COM%1").arg(port), QStringLiteral("/nonexistent/port"));
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(ZQP3_APP_PATH),
              {QStringLiteral("--screenshot"), folder.filePath(QStringLiteral("missing/shot.png"))});
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitCode(), 1);
    // The message names the file and the system's reason.
    EXPECT_TRUE(app.readAllStandardError().contains(
        QString(folder.filePath(QStringLiteral("missing/shot.png")) + ": No such file or directory").toUtf8()));
}

// --show clicks tools after start-up, in order, before the picture; a tool
// that would open a modal dialog or end the program is refused.
TEST(Application, ShowClicksWindowToolsBeforeThePicture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto run = [&folder](const QStringList &arguments) {
        auto app = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (int port = 1; port <= 4; ++port)
            environment.insert(QStringLiteral("ZQP3_COM%1").arg(port), QStringLiteral("/nonexistent/port"));
        app->setProcessEnvironment(environment);
        app->start(QStringLiteral(ZQP3_APP_PATH), arguments);
        EXPECT_TRUE(app->waitForFinished(20000));
        return app;
    };
    const QString picture = folder.filePath(QStringLiteral("batch.png"));
    auto shown = run({QStringLiteral("--show"), QStringLiteral("miChinese"), QStringLiteral("--show"),
                      QStringLiteral("miBatchEdit"), QStringLiteral("--screenshot"), picture});
    EXPECT_EQ(shown->exitCode(), 0) << shown->readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(picture).isNull());
    QSettings stored(folder.filePath(QStringLiteral("config/ZQ-P3/zqp3.conf")), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("language")).toString(), QStringLiteral("1"));

    auto refused =
        run({QStringLiteral("--show"), QStringLiteral("miExit"), QStringLiteral("--screenshot"), picture});
    EXPECT_EQ(refused->exitCode(), 1);
    EXPECT_TRUE(refused->readAllStandardError().contains("miBatchEdit"));
}

} // namespace
