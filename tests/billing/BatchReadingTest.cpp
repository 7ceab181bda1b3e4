/*
 * Checks the batch meter sheet for March 2024: which let units it offers, how typed or imported
 * readings become utility bills in cb, and what a save refuses. The fixture lets units A#101 to
 * A#107 with an EstateBuilder, and holds rules, a Tclass_ctr_CB billing object made from them and
 * a BatchReading sheet made from that billing. A test loads the sheet for 202403, types readings
 * with setReading or the read helper, or imports rows or an xlsx file, then saves as an operator.
 * The saved result counts the bills written and lists refused units with reasons, and a failed
 * save leaves no bill of the sheet in cb.
 */
#include "TestDatabase.h"
#include "Workbooks.h"
#include "TestEngine.h"
#include "admin/EstateBuilder.h"
#include "billing/BatchReading.h"
#include "billing/Tclass_ctr_CB.h"
#include "billing/UtilityBillEntry.h"
#include "data/Dataset.h"
#include "framework/XlsxExport.h"
#include "runtime/ProgramValues.h"

#include <QSqlQuery>
#include <QSqlRecord>

// March 2024: A#101 monthly with February read, A#102 quarterly month-end with December read,
// A#103 monthly on the 31st never read, and units that are not due: read already, vacant, let from
// April, paid ahead (due only when every unit is read every month).
class BatchReadingTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        rules.meterCaptions[UtilityCharges::Hot] = QStringLiteral("热水");
        rules.meterCaptions[UtilityCharges::Cold] = QStringLiteral("冷水");
        rules.meterCaptions[UtilityCharges::Power] = QStringLiteral("电表");
        rules.meterCaptions[UtilityCharges::Gas] = QStringLiteral("煤气");
        // The current operator gets every permission so the saves are not held back by an
        // operator's rights.
        ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QStringLiteral("管理员"));
        EstateBuilder build(db);
        monthly = let(build, "A#101", RentTerms::Monthly, 15);
        // The first four values are readings by meter slot and the next four the usages: the
        // quarterly unit's sheet row shows a previous power reading of 500 with a usage of 90.
        build.reading(monthly, 202402, {12, 25, 340, 6, 2, 5, 20, 1});
        quarterly = let(build, "A#102", RentTerms::Quarterly, 0);
        build.reading(quarterly, 202312, {30, 40, 500, 9, 3, 6, 90, 2});
        never = let(build, "A#103", RentTerms::Monthly, 31);
        // A#104 already has an empty March reading, so it is read and not offered on the sheet,
        // but its bill counts in later totals of cb for 202403.
        build.reading(let(build, "A#104", RentTerms::Monthly, 15), 202403, {});
        build.vacantUnit(QStringLiteral("A#105"));
        EstateBuilder::LetUnit later;
        later.code = QStringLiteral("A#106");
        later.start = QDate(2024, 4, 1);
        build.letUnit(later);
        EstateBuilder::LetUnit ahead;
        ahead.code = QStringLiteral("A#107");
        ahead.paidUntil = QDate(2024, 6, 15);
        build.letUnit(ahead);
        // Runs after every letUnit and reading, once the units are in place.
        build.recordIssuedIds();
    }
    // Lets one unit with the given code, rent cycle and pay day and returns the new unit's id.
    static int let(EstateBuilder& build, const char* code, const QString& cycle, int payDay)
    {
        EstateBuilder::LetUnit lease;
        lease.code = QString::fromLatin1(code);
        lease.cycle = cycle;
        lease.payDay = payDay;
        return build.letUnit(lease);
    }
    // Types a reading, the unit's other meters read as they stood (no use) unless typed already.
    static void read(BatchReading& sheet, int row, int slot, double value)
    {
        // A meter with no reading typed yet gets its previous reading, so its usage is zero and
        // the row is complete; readings typed earlier are left alone, so several calls can fill a
        // row meter by meter.
        for (int meter : sheet.rows()[row].metersToRead()) {
            if (!sheet.rows()[row].readings[meter])
                sheet.setReading(row, meter, sheet.rows()[row].previousReadings[meter]);
        }
        sheet.setReading(row, slot, value);
    }
    QStringList sheetUnits() const
    {
        QStringList codes;
        for (const BatchReading::Row& row : sheet.rows())
            codes << row.unitCode;
        return codes;
    }
    // Gives -1 when the unit is not on the sheet, since QStringList::indexOf does.
    int rowOf(const QString& code) const { return sheetUnits().indexOf(code); }
    // The month's bills by unit, without their ids, an empty text counting as none.
    QList<QVariantHash> billsOfMarch()
    {
        QList<QVariantHash> bills;
        QSqlQuery query;
        EXPECT_TRUE(db.run(query, QStringLiteral("select * from cb where thismonth = 202403 order by fw_id")));
        while (query.next()) {
            QVariantHash bill;
            for (int i = 0; i < query.record().count(); ++i) {
                // Columns are lower-cased and values kept as text, so bills written by different
                // paths compare equal when their stored text matches; ordering by fw_id lines up
                // the same unit's bills.
                const QString column = query.record().fieldName(i).toLower();
                const QVariant value = query.value(i);
                if (column != QLatin1String("id") && !(value.isNull() || value.toString().isEmpty()))
                    bill.insert(column, value.toString());
            }
            bills << bill;
        }
        return bills;
    }

    // Declared before billing and sheet so it is built first; changes made to it later, such as
    // everyMonth or usageLimits, show on the next load.
    EstateRules rules;
    Tclass_ctr_CB billing{db, rules};
    BatchReading sheet{db, billing};
    int monthly = 0, quarterly = 0, never = 0;
};

TEST_F(BatchReadingTest, TheSheetHoldsTheLetUnitsDueThatMonth)
{
    ASSERT_TRUE(sheet.load(202403));
    EXPECT_EQ(sheetUnits(), (QStringList{QStringLiteral("A#101"), QStringLiteral("A#102"), QStringLiteral("A#103")}));
    const BatchReading::Row& row = sheet.rows()[rowOf(QStringLiteral("A#102"))];
    EXPECT_DOUBLE_EQ(row.previousReadings[UtilityCharges::Power], 500);
    EXPECT_DOUBLE_EQ(row.previousUsages[UtilityCharges::Power], 90);
    EXPECT_DOUBLE_EQ(sheet.rows()[rowOf(QStringLiteral("A#103"))].previousReadings[UtilityCharges::Power], 300);
    // With every unit read every month, the paid-ahead A#107 becomes due and joins the three units
    // above.
    rules.everyMonth = true;
    ASSERT_TRUE(sheet.load(202403));
    EXPECT_TRUE(sheetUnits().contains(QStringLiteral("A#107")));
    EXPECT_EQ(sheetUnits().size(), 4);
}

TEST_F(BatchReadingTest, ASheetSavesTheBillsTheReadingWindowWouldSave)
{
    const QList<std::pair<int, std::array<double, 4>>> readings{
        {monthly, {14, 31, 420, 8}}, {quarterly, {33, 47, 640, 12}}, {never, {10, 26, 355, 5}}};
    ASSERT_TRUE(sheet.load(202403));
    for (const auto& [unit, values] : readings) {
        // Finds each unit's row by id rather than by position on the sheet.
        const int row = static_cast<int>(std::find_if(sheet.rows().cbegin(), sheet.rows().cend(),
                                                      [unit](const BatchReading::Row& r) { return r.unitId == unit; }) -
                                         sheet.rows().cbegin());
        for (int slot = 0; slot < 4; ++slot)
            sheet.setReading(row, slot, values[slot]);
    }
    const auto saved = sheet.save(QStringLiteral("管理员"));
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(saved->saved, 3);
    const QList<QVariantHash> fromSheet = billsOfMarch();
    // The sheet's bills are deleted so the same readings can be entered again one at a time
    // through UtilityBillEntry.
    ASSERT_TRUE(db.execute(
        QStringLiteral("delete from cb where thismonth = 202403 and fw_id in (%1, %2, %3)").arg(monthly).arg(quarterly).arg(never)));

    Dataset bills(db);
    UtilityBillEntry entry(bills, billing);
    ASSERT_TRUE(entry.list());
    for (const auto& [unit, values] : readings) {
        ASSERT_TRUE(entry.startNew());
        bills.setField(QStringLiteral("cb_year"), QStringLiteral("2024"));
        bills.setField(QStringLiteral("cb_month"), QStringLiteral("3"));
        QSqlQuery code;
        ASSERT_TRUE(db.run(code, QStringLiteral("select code, expand30 from baseinfo where id = %1").arg(unit)) && code.next());
        // SelectedUnit takes the unit's id, its code and expand30, read from baseinfo.
        ASSERT_TRUE(entry.unitChosen(SelectedUnit{unit, code.value(0).toString(), {}, code.value(1).toString()}));
        const char* columns[] = {"rs", "ls", "df", "mq"};
        for (int slot = 0; slot < 4; ++slot)
            bills.setField(QString::fromLatin1(columns[slot]), values[slot]);
        // The confirmation callback answers yes to every question, so no prompt blocks the save.
        const Status stored = entry.save([](const QString&) { return true; }, QStringLiteral("管理员"));
        ASSERT_TRUE(stored) << stored.error().toStdString();
    }
    const QList<QVariantHash> fromWindow = billsOfMarch();
    ASSERT_EQ(fromWindow.size(), fromSheet.size());
    for (int i = 0; i < fromSheet.size(); ++i) {
        // Each column the window wrote must match the sheet's, and the equal key counts then rule
        // out columns only the sheet wrote.
        for (auto column = fromWindow[i].constBegin(); column != fromWindow[i].constEnd(); ++column)
            EXPECT_EQ(fromSheet[i].value(column.key()), column.value()) << column.key().toStdString() << " of bill " << i;
        EXPECT_EQ(fromSheet[i].keys().size(), fromWindow[i].keys().size()) << "bill " << i;
    }
}

TEST_F(BatchReadingTest, AnImportedReadingThatIsNoFiniteNumberIsRefusedAndNotTyped)
{
    ASSERT_TRUE(sheet.load(202403));
    const auto refused = sheet.importRows({{QStringLiteral("房号"), QStringLiteral("df")},
                                           {QStringLiteral("A#101"), QStringLiteral("nan")},
                                           {QStringLiteral("A#103"), QStringLiteral("inf")},
                                           {QStringLiteral("A#102"), QStringLiteral("1e300")}});
    // All three imported rows are refused; the first reason names sheet row 2, the header being
    // row 1, and no reading reaches the sheet.
    ASSERT_EQ(refused.size(), 3);
    EXPECT_EQ(refused.first().reason, QStringLiteral("第2行：电表刻度“nan”不是数值"));
    EXPECT_FALSE(sheet.hasReadings());
}

TEST_F(BatchReadingTest, AnImportedFileSavesItsGoodRowsAndListsABadRoomAndAFallingReading)
{
    ASSERT_TRUE(sheet.load(202403));
    const QString path = dir.filePath(QStringLiteral("readings.xlsx"));
    QString error;
    // The headers mix captions, a caption with a suffix and a column code, so the import has to
    // match all three kinds.
    ASSERT_TRUE(XlsxExport::write(path,
                                  {QStringLiteral("房号"), QStringLiteral("热水"), QStringLiteral("冷水现刻度"), QStringLiteral("df"),
                                   QStringLiteral("煤气")},
                                  {{QStringLiteral("A#101"), 14, 31, 420, 8},
                                   {QStringLiteral("Z#999"), 1, 1, 1, 1},
                                   {QStringLiteral("A#102"), 33, 47, 480, 12},
                                   {QStringLiteral("A#103"), 10, 26, 355, 5}},
                                  &error))
        << error.toStdString();
    // Its first sheet was deleted once: the sheet it has is stored as sheet2.xml.
    ASSERT_TRUE(StoreOnlySheetAsSheet2(path));
    const auto refused = sheet.importFile(path);
    ASSERT_TRUE(refused) << refused.error().toStdString();
    // Only Z#999 is refused on import; A#102's power of 480, below its previous 500, passes import
    // and is refused at save.
    ASSERT_EQ(refused->size(), 1);
    EXPECT_EQ(refused->first().unitCode, QStringLiteral("Z#999"));
    EXPECT_EQ(refused->first().reason, QStringLiteral("第3行：房号不存在、未出租或本月已抄表"));
    // A#101 imported power 420 against the February reading of 340, a usage of 80.
    EXPECT_DOUBLE_EQ(sheet.rows()[rowOf(QStringLiteral("A#101"))].charges->meters[UtilityCharges::Power].usage, 80);

    const auto saved = sheet.save(QStringLiteral("管理员"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->saved, 2);
    ASSERT_EQ(saved->refused.size(), 1);
    EXPECT_EQ(saved->refused.first().unitCode, QStringLiteral("A#102"));
    EXPECT_EQ(saved->refused.first().reason, QStringLiteral("(电表刻度)本月刻度不能小于上月或初始刻度,请核对!"));
    // Three = A#104's earlier bill plus the two saved from the file.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cb where thismonth = 202403 and istrue = true")).toInt(), 3);
}

// A meter left blank is not read: the row stays on the sheet, named with what it lacks.
TEST_F(BatchReadingTest, ARowWithAMeterLeftBlankIsNotSavedAndSaysWhichMeter)
{
    // A#103 has gas switched off, so its row needs only the three other meters.
    ASSERT_TRUE(db.execute(QStringLiteral("update client_into set ismq = true where fw_id = %1").arg(never)));
    ASSERT_TRUE(sheet.load(202403));
    const int partly = rowOf(QStringLiteral("A#101"));
    sheet.setReading(partly, UtilityCharges::Power, 420);
    sheet.setReading(partly, UtilityCharges::Cold, 31);
    const int gasOff = rowOf(QStringLiteral("A#103"));
    for (int slot : {UtilityCharges::Hot, UtilityCharges::Cold, UtilityCharges::Power})
        sheet.setReading(gasOff, slot, sheet.rows()[gasOff].previousReadings[slot] + 3);
    const auto saved = sheet.save(QStringLiteral("管理员"));
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(saved->saved, 1) << "a unit whose gas is switched off needs no gas reading";
    ASSERT_EQ(saved->refused.size(), 1);
    EXPECT_EQ(saved->refused.first().unitCode, QStringLiteral("A#101"));
    // A#101 has power and cold typed but not hot water and gas; the reason names both missing
    // meters by caption.
    EXPECT_EQ(saved->refused.first().reason, QStringLiteral("没有抄热水、煤气的读数，这一户没有保存"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb where thismonth = 202403 and fw_id = %1").arg(monthly)), 0);
    EXPECT_TRUE(sheetUnits().contains(QStringLiteral("A#101"))) << "the unit stays on the sheet for its other readings";
}

TEST_F(BatchReadingTest, AFailureInTheMiddleOfTheSaveLeavesNoBillOfTheSheet)
{
    ASSERT_TRUE(sheet.load(202403));
    for (int row = 0; row < sheet.rows().size(); ++row)
        read(sheet, row, 2, 900);
    // The insert of the quarterly unit's bill fails partway through the save.
    ASSERT_TRUE(TestEngine::RefuseWrites(db, QStringLiteral("insert"), QStringLiteral("cb"),
                                         QStringLiteral("new.fw_id = %1").arg(quarterly), QStringLiteral("injected")));
    EXPECT_FALSE(sheet.save(QStringLiteral("管理员")));
    // The one bill left is A#104's, written before the sheet, so nothing of the sheet stays.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cb where thismonth = 202403")).toInt(), 1);
}

TEST_F(BatchReadingTest, AnAbnormalUsageIsMarkedAndTheBillStillSaved)
{
    rules.usageLimits[UtilityCharges::Power] = 100;
    ASSERT_TRUE(sheet.load(202403));
    const int row = rowOf(QStringLiteral("A#101"));
    // 380 - 340 = 40 is within the power limit of 100; 500 - 340 = 160 is over it and marks the
    // row with its caption.
    read(sheet, row, 2, 380);
    EXPECT_TRUE(sheet.rows()[row].abnormal.isEmpty());
    read(sheet, row, 2, 500);
    EXPECT_EQ(sheet.rows()[row].abnormal, QStringList{QStringLiteral("电表")});
    const auto saved = sheet.save(QStringLiteral("管理员"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->saved, 1);
}

// One reading of the sheet is set aside by the database after the others went in: the save itself
// refuses, and the sheet keeps every reading typed for the next try.
TEST_F(BatchReadingTest, ASaveRefusedAfterItsFirstWritesLeavesNoBillAndKeepsTheSheet)
{
    ASSERT_TRUE(sheet.load(202403));
    const int rows = sheet.rows().size();
    for (int row = 0; row < rows; ++row)
        read(sheet, row, 2, 900);
    const QVariant idsBefore = db.scalar(QStringLiteral("select count(*) from maxvalue where tablename = 'cb'"));
    // The quarterly unit's insert is dropped without an error, so the save has to notice the
    // missing row itself.
    ASSERT_TRUE(TestEngine::IgnoreWrites(db, QStringLiteral("insert"), QStringLiteral("cb"), QStringLiteral("new.fw_id = %1").arg(quarterly)));
    const auto saved = sheet.save(QStringLiteral("管理员"));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.error().startsWith(QStringLiteral("批量抄表保存失败，本次没有保存任何抄表："))) << saved.error().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cb where thismonth = 202403")).toInt(), 1);
    // The bill ids taken during the failed save are given back as well.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from maxvalue where tablename = 'cb'")), idsBefore);
    EXPECT_EQ(sheet.rows().size(), rows);
}

// Two workstations read the same units on their sheets; the second to save is told which units the
// other has read meanwhile, saves nothing and keeps its sheet.
TEST_F(BatchReadingTest, TheSecondSheetToSaveNamesTheUnitsReadMeanwhile)
{
    Database other;
    ASSERT_TRUE(openSecond(other));
    Tclass_ctr_CB otherBilling(other, rules);
    BatchReading otherSheet(other, otherBilling);
    ASSERT_TRUE(sheet.load(202403));
    ASSERT_TRUE(otherSheet.load(202403));
    read(sheet, rowOf(QStringLiteral("A#101")), 2, 900);
    // The second sheet reads A#101, which the first sheet also reads, and A#103, which only it
    // reads.
    for (const QString& code : {QStringLiteral("A#101"), QStringLiteral("A#103")}) {
        const int row = static_cast<int>(std::find_if(otherSheet.rows().cbegin(), otherSheet.rows().cend(),
                                                      [&code](const BatchReading::Row& r) { return r.unitCode == code; }) -
                                         otherSheet.rows().cbegin());
        read(otherSheet, row, 2, 950);
    }
    ASSERT_TRUE(sheet.save(QStringLiteral("管理员")));

    const auto second = otherSheet.save(QStringLiteral("出纳"));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), QStringLiteral("以下房间本月已经抄表（可能由其他工作站保存）：A#101。本次批量抄表没有保存任何抄表，请重新读取待抄房间。"));
    // Two = A#104's bill plus A#101 from the first sheet; nothing of the second sheet went in,
    // A#103 included.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cb where thismonth = 202403 and istrue = true")).toInt(), 2);
    EXPECT_EQ(otherSheet.rows().size(), 3);
}
