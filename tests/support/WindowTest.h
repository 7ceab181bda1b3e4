/*
 * Gives window tests a temporary data folder, a data module connected to it and an operator with
 * every permission, and resets the shared program values afterwards. whenModalOpens lets a test
 * script a modal dialog that the code under test will open and then block on.
 */
#pragma once

#include "QtPrinters.h"
#include "RecordingMessages.h"
#include "RowCheck.h"
#include "runtime/DataFolder.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// A prepared data folder and a connected data module for driving windows offscreen.
// Where the tests put their screenshots: LUMINGLU_SCREENSHOTS, or screenshots/ in the current folder.
inline QString ScreenshotFolder()
{
    // The folder is created on every call, so a screenshot can be saved without checking for it
    // first.
    const QString folder = qEnvironmentVariable("LUMINGLU_SCREENSHOTS", QDir::current().filePath(QStringLiteral("screenshots")));
    QDir().mkpath(folder);
    return folder;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        const QString folder = DataFolder::prepare(dir.path(), &error);
        ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
        dm = std::make_unique<TDM>(folder);
        ASSERT_TRUE(dm->ConnectDatabase(dm->setting(QStringLiteral("ip"))));
        // ProgramValues is shared by every window, so TearDown restores an empty operator and
        // module code 0 for the next test.
        ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QStringLiteral("system"));
        ProgramValues::current().CurrentModuleCode = 0;
    }
    void TearDown() override
    {
        ProgramValues::current().CurrentOperator = Operator();
        ProgramValues::current().CurrentModuleCode = 0;
    }

    int count(const QString& sql) { return dm->db().scalar(sql).toInt(); }
    ::testing::AssertionResult rowIs(const QString& select, const ExpectedColumns& expected)
    {
        return RowIs(dm->db(), select, expected);
    }

    // Runs `drive` on the next modal window that opens, then closes it.
    static void whenModalOpens(std::function<void(QWidget*)> drive)
    {
        // A zero-delay timer fires from whichever event loop is running, including the one a modal
        // dialog runs, so drive can reach a dialog that is blocking the test.
        QTimer::singleShot(0, [drive] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                // If no modal window is active yet, the check is queued again for the next turn of
                // the event loop, and this repeats until one appears.
                whenModalOpens(drive);
                return;
            }
            drive(modal);
            // The window is closed after drive has run, which ends its modal loop and lets the
            // blocked call return.
            modal->close();
        });
    }

    static QString screenshotFolder() { return ScreenshotFolder(); }

    QTemporaryDir dir;
    RecordingMessages messages;
    std::unique_ptr<TDM> dm;
};
