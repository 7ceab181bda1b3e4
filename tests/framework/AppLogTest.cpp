/*
 * Tests AppLog, which appends each message to a file for the current day in its folder, one line
 * per message ended by CRLF and written as UTF-8. Each test points the folder at a temporary
 * directory and then restores the previous one. The first test also fixes Clock across a leap day
 * to show that the file follows the date.
 */
#include "framework/AppLog.h"
#include "framework/Clock.h"

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(AppLog, ErrorsOfOneDayGoToOneFileOneLineEach)
{
    QTemporaryDir dir;
    const QString previous = AppLog::folder();
    AppLog::setFolder(dir.filePath(QStringLiteral("log")));
    Clock::setFixed(QDate(2012, 2, 29));
    AppLog::AppendLog(QStringLiteral("select * from cb where 房号 = 'A'"));
    AppLog::AppendLog(QStringLiteral("second"));
    Clock::setFixed(QDate(2012, 3, 1));
    AppLog::AppendLog(QStringLiteral("next day"));
    Clock::reset();
    AppLog::setFolder(previous);

    // Files are named by date, as "2012-02-29Log.Txt", inside the log folder.
    QFile first(dir.filePath(QStringLiteral("log/2012-02-29Log.Txt")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(first.readAll()), QStringLiteral("select * from cb where 房号 = 'A'\r\nsecond\r\n"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("log/2012-03-01Log.Txt"))));
}

TEST(AppLog, OnlyItsOwnerMayReadTheLog)
{
    QTemporaryDir dir;
    const QString previous = AppLog::folder();
    AppLog::setFolder(dir.filePath(QStringLiteral("log")));
    AppLog::AppendLog(QStringLiteral("line"));
    const QString file = AppLog::fileForToday();
    AppLog::setFolder(previous);
    // Neither the file nor the folder may let group or others read or write it, and the folder
    // also denies others execute.
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(file) & others);
    EXPECT_FALSE(QFile::permissions(dir.filePath(QStringLiteral("log"))) & (others | QFileDevice::ExeOther));
}
