/*
 * Checks that a DatasetModel presents a Dataset's rows as a grid. It formats cells by column
 * format (money, date, check) and computes footers (count with a prefix, sum). It applies a
 * per-row style rule over each column's style. The model is built on a dataset that is opened only
 * afterwards, and its row count follows the dataset's append and cancel.
 */
#include "TestDatabase.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/GridStyles.h"

#include <QColor>

TEST_F(DatabaseTest, GridModelFormatsCellsFootersAndStyles)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, code, yskye, zjyxq, expand10) values "
                                          "(101, 4, 'A#101', 12.5, '2012-02-29', true), "
                                          "(102, 4, 'A#102', -2.25, null, false)")));
    Dataset units(db);
    using F = GridColumn::Format;
    // Each column gives a field, a header, a format, and optionally a footer kind, a footer prefix
    // and a style.
    DatasetModel model(units, {{QStringLiteral("code"), QStringLiteral("房号"), F::Text, GridColumn::Footer::Count,
                                QStringLiteral("房间数："), 0},
                               {QStringLiteral("yskye"), QStringLiteral("结余"), F::Money, GridColumn::Footer::Sum,
                                QString(), GridStyles::HighlightStyle1},
                               {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date},
                               {QStringLiteral("expand10"), QStringLiteral("已入住"), F::Check}});
    // The row rule reads expand10 of each row. Checked rows get HighlightStyle2, others no row
    // style.
    model.setRowStyle([](const Dataset& d, int row) {
        return d.value(row, QStringLiteral("expand10")).toBool() ? GridStyles::HighlightStyle2 : GridStyles::None;
    });
    // The dataset is opened after the model exists, so the model must pick up the rows on its own.
    ASSERT_TRUE(units.open(QStringLiteral("select * from baseinfo where flag = 4 order by id")));

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("结余"));
    // Money is shown with two decimals: 12.5 becomes "12.50".
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("12.50"));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("2012-02-29"));
    // A null date shows as empty text.
    EXPECT_EQ(model.data(model.index(1, 2), Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(model.data(model.index(0, 3), Qt::CheckStateRole).toInt(), Qt::Checked);
    // The count footer is the prefix followed by the row count, 2.
    EXPECT_EQ(model.footerText(0), QStringLiteral("房间数：2"));
    // The sum footer is 12.5 + (−2.25) = 10.25, in money format.
    EXPECT_EQ(model.footerText(1), QStringLiteral("10.25"));
    EXPECT_EQ(model.footerText(2), QString());
    // The row rule wins over the column style; without it the column style shows.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
    // Row 1 has expand10 false, so the row rule gives no style and column 1's own style supplies
    // background and foreground.
    EXPECT_EQ(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
    // Column 0 has no style and row 1 no row style, so no background is given at all.
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::BackgroundRole).isValid());

    // An appended row shows at once, and cancelling it removes it from the grid.
    units.append();
    EXPECT_EQ(model.rowCount(), 3);
    units.cancel();
    EXPECT_EQ(model.rowCount(), 2);
}
