/*
 * Tests FileServices on a temporary backup file. It covers taking a path's file name and
 * extension, copying without overwriting by choosing a " (2)" name, and a rename that fails with a
 * message once the source is gone.
 */
#include "RecordingMessages.h"
#include "framework/FileServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileServices, NamesRenamesAndCopiesWithoutOverwriting)
{
    RecordingMessages messages;
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("2024备份.jbk"));
    {
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
    }
    EXPECT_EQ(FileServices::FileNameOf(backup).value(), QStringLiteral("2024备份.jbk"));
    EXPECT_EQ(FileServices::FileExtOf(backup), QStringLiteral(".jbk"));
    // A file with no extension gives an empty string.
    EXPECT_EQ(FileServices::FileExtOf(dir.filePath(QStringLiteral("noext"))), QString());

    const QString copy = FileServices::CopyFiles(backup, dir.filePath(QStringLiteral("copy.jbk"))).value();
    EXPECT_EQ(copy, dir.filePath(QStringLiteral("copy.jbk")));
    // Copying onto an existing name adds " (2)" before the extension and returns the path actually
    // written.
    EXPECT_EQ(FileServices::CopyFiles(backup, copy).value(), dir.filePath(QStringLiteral("copy (2).jbk")));

    EXPECT_TRUE(FileServices::RenameFileTo(copy, dir.filePath(QStringLiteral("renamed.jbk"))));
    // copy was already renamed away, so renaming it again fails. The message joins the prefix, the
    // source, " To " and the target.
    EXPECT_FALSE(Reported(FileServices::RenameFileTo(copy, dir.filePath(QStringLiteral("again.jbk")))));
    EXPECT_EQ(messages.last(), QStringLiteral("文件改名失败！") + copy + QStringLiteral(" To ") +
                                   dir.filePath(QStringLiteral("again.jbk")));
    EXPECT_FALSE(Reported(FileServices::CopyFiles(dir.filePath(QStringLiteral("missing.jbk")), dir.filePath(QStringLiteral("x.jbk")))));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("文件复制失败！")));
}
