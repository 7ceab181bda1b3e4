/*
 * entryOf reads one named entry out of a zip file with minizip, which is enough to look inside an
 * xlsx. The database test exports the flag-13 rows through a two-column DatasetModel, then
 * searches the shared strings and the first sheet. It also checks that a path in a missing folder
 * fails with an error text. SuggestedExportFile builds a dated file name in the home folder.
 */
#include "TestDatabase.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "widgets/GridExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unzip.h>

namespace {
// Returns an empty array if the zip can't be opened or the entry is missing.
QByteArray entryOf(const QString& zipPath, const char* entry)
{
    unzFile zip = unzOpen64(QFile::encodeName(zipPath).constData());
    if (!zip)
        return {};
    QByteArray content;
    if (unzLocateFile(zip, entry, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int read = 0;
        // Reads in chunks of 4096 bytes until unzReadCurrentFile returns 0 at the end or a
        // negative error.
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            content.append(buffer, read);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return content;
}
} // namespace

TEST_F(DatabaseTest, ExportWritesTheVisibleColumnsAndEveryRowWithChineseIntact)
{
    Dataset types(db);
    ASSERT_TRUE(types.open(QStringLiteral("select * from baseinfo where flag = 13 order by id")));
    DatasetModel model(types, {{QStringLiteral("code"), QStringLiteral("类型名称")},
                               {QStringLiteral("id"), QStringLiteral("编号"), GridColumn::Format::Integer}});
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    QString error;
    ASSERT_TRUE(WriteGridToXlsx(model, path, &error)) << error.toStdString();

    const QString strings = QString::fromUtf8(entryOf(path, "xl/sharedStrings.xml"));
    for (const char* text : {"类型名称", "编号", "厂房", "仓库", "办公楼", "宿舍"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    const QString sheet = QString::fromUtf8(entryOf(path, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>5</v>"))); // ids stay numbers
    // Cell A5 exists and A6 does not, so the sheet ends at row 5.
    EXPECT_TRUE(sheet.contains(QStringLiteral("r=\"A5\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"A6\"")));

    EXPECT_FALSE(WriteGridToXlsx(model, dir.filePath(QStringLiteral("no/such/folder/x.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(GridExport, OffersAFileNamedForTheWindowAndTheDay)
{
    const QDate day(2026, 12, 14);
    EXPECT_EQ(QFileInfo(SuggestedExportFile(QStringLiteral("收租数据纠正"), day)).fileName(), QStringLiteral("收租数据纠正-2026-12-14.xlsx"));
    // / and : become _, while the space is kept.
    EXPECT_EQ(QFileInfo(SuggestedExportFile(QStringLiteral("水电/租金: 明细"), day)).fileName(), QStringLiteral("水电_租金_ 明细-2026-12-14.xlsx"));
    // An empty window title falls back to 导出数据.
    EXPECT_EQ(QFileInfo(SuggestedExportFile(QString(), day)).fileName(), QStringLiteral("导出数据-2026-12-14.xlsx"));
    EXPECT_EQ(QFileInfo(SuggestedExportFile(QStringLiteral("x"), day)).absolutePath(), QDir::homePath());
}
