#pragma once

#include "ShellTestSupport.h"

#include "model/ProgramState.h"
#include "shell/CommandBar.h"
#include "shell/MDIForm1.h"
#include "settings/SettingsStore.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window started on a fresh settings store, with the four ports
// pointed at devices that do not exist unless a test says otherwise.
class MainWindowFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        CancelModalWatchers();
        window_.reset();
        QApplication::processEvents();
    }

    void WriteSetting(const QString &name, const QString &text) { OpenSettings()->setValue(name, text); }
    QString Setting(const QString &name) const { return OpenSettings()->value(name).toString(); }

    MDIForm1 &Start(ProgramState &state)
    {
        window_ = std::make_unique<MDIForm1>(state);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QApplication::setActiveWindow(window_.get());
        QApplication::processEvents();
        WaitForPortChecks();
        return *window_;
    }

    // The port probes run beside the start; a test that looks at the port
    // entries waits for them to end.
    void WaitForPortChecks()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->PortChecksRunning(); }, 10000));
    }
    MDIForm1 &Start() { return Start(state_); }

    // Closes the window as the user would and forgets it.
    void Exit()
    {
        window_->close();
        window_.reset();
        QApplication::processEvents();
    }

    CommandBar &Bar() { return *window_->commandBar(); }
    bool Checked(const char *band, const char *tool)
    {
        return Bar().IsChecked(QString::fromLatin1(band), QString::fromLatin1(tool));
    }
    void Click(const char *band, const char *tool)
    {
        ClickTool(Bar(), QString::fromLatin1(band), QString::fromLatin1(tool));
    }

    TestSettings settings_;
    std::unique_ptr<PortEnvironment> ports_ = std::make_unique<PortEnvironment>();
    ProgramState state_;
    std::unique_ptr<MDIForm1> window_;
};
