/*
 * Runs each logged operation twice against a SmallEstate. The first run happens while a trigger
 * refuses every insert into log, and must fail and leave DatabaseContents unchanged. The second
 * runs after the trigger is dropped, and must succeed, add exactly one log row of its kind and
 * keep the audit trail verifiable. Each helper in the anonymous namespace drives one operation
 * through its own class and reduces the outcome to a bool. INSTANTIATE_TEST_SUITE_P pairs each
 * helper with the log kind it should write. The clock is fixed at 2024-04-20 10:00, so dates and
 * months are the same on every run. A separate test checks what a collection row says.
 */
#include "SmallEstate.h"
#include "TestDatabase.h"
#include "TestOperators.h"
#include "admin/BasicSettings.h"
#include "admin/ConsistencyConsole.h"
#include "admin/DataClearing.h"
#include "admin/EstateBuilder.h"
#include "billing/BatchReading.h"
#include "billing/CheckOut.h"
#include "billing/CollectionDesk.h"
#include "billing/RentAccounting.h"
#include "billing/SupplementaryPayment.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/AuditTrail.h"
#include "data/AuditedChanges.h"
#include "data/Dataset.h"
#include "data/RecordLocks.h"
#include "data/RecordServices.h"
#include "framework/Clock.h"
#include "premises/CodeTableEditor.h"
#include "premises/CodeTablePages.h"
#include "runtime/ModuleCodes.h"
#include "runtime/Settings.h"
#include "tenancy/CheckIn.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {
// The clerk's name is used by most operations. Settings, operators, clearing and the console run
// under 经理.
const QString Clerk = QStringLiteral("出纳");

bool collect(SmallEstate& estate, CollectionDesk::Page page) { return estate.collect(page, Clerk); }
bool checkIn(SmallEstate& estate) { return estate.checkInWaitingTenant(Clerk); }
bool checkOut(SmallEstate& estate) { return estate.checkOutLeavingTenant(Clerk); }

bool payment(SmallEstate& estate)
{
    Dataset payments(estate.db);
    SupplementaryPayment payment(payments);
    // The payment is dated today, so 2024-04-20, and is made for let unit A#101. A failure at
    // either step returns false before anything is saved.
    if (!payment.startNew(Clock::today()) || !payment.unitChosen(estate.unit(estate.let, "A#101")))
        return false;
    payments.setField(QStringLiteral("yj"), 500.0);
    // Called after yj is set to 500, so the payment takes the new amount into account before it is
    // saved.
    payment.amountChanged();
    return payment.save(Manager(Clerk)).ok();
}

bool readings(SmallEstate& estate)
{
    Tclass_ctr_CB billing(estate.db, estate.rules);
    BatchReading sheet(estate.db, billing);
    // Loads the sheet for 202405 and fails when it has no rows.
    if (!sheet.load(202405) || sheet.rows().isEmpty())
        return false;
    for (int row = 0; row < sheet.rows().size(); ++row) {
        // Every one of the four slots is set to its previous reading plus 5, e.g. 120 becomes 125.
        // Each row then has a reading to save.
        for (int slot = 0; slot < 4; ++slot)
            sheet.setReading(row, slot, sheet.rows()[row].previousReadings[slot] + 5);
    }
    const auto saved = sheet.save(Clerk);
    // Succeeds only when at least one row was saved.
    return saved && saved->saved > 0;
}

bool lateFee(SmallEstate& estate, bool wholeList)
{
    Dataset bills(estate.db);
    CollectionDesk desk(bills, CollectionDesk::Page::Rent, estate.rules);
    if (!desk.list() || bills.isEmpty())
        return false;
    // wholeList chooses between applyLateFees over the listed bills and the single-bill
    // applyLateFee.
    return (wholeList ? desk.applyLateFees(Clock::today(), Clerk) : desk.applyLateFee(Clock::today(), Clerk)).ok();
}

bool correction(SmallEstate& estate)
{
    Dataset bills(estate.db, QStringLiteral("cb_zj"));
    SqlStatement paid(QStringLiteral("select * from cb_zj where id = :id"));
    // Opens the paid bill by its id and puts it into an audited edit. A failure of either step
    // returns false.
    if (!bills.open(paid.bind(QStringLiteral("id"), estate.paidBill)) || !AuditedChanges::edit(bills, Manager(Clerk)))
        return false;
    // Moves cldate to 16 March 2024 and saves through AuditedChanges, passing the field name ssje.
    bills.setField(QStringLiteral("cldate"), QDate(2024, 3, 16));
    return AuditedChanges::save(bills, Manager(Clerk), QStringLiteral("ssje")).ok();
}

bool deletion(SmallEstate& estate)
{
    Dataset bills(estate.db, QStringLiteral("cb_zj"));
    SqlStatement paid(QStringLiteral("select * from cb_zj where id = :id"));
    return bills.open(paid.bind(QStringLiteral("id"), estate.paidBill)) &&
           AuditedChanges::remove(bills, Manager(Clerk), QStringLiteral("ssje"), QStringLiteral("删除？"), [](const QString&) { return true; }).ok();
}

bool lock(SmallEstate& estate)
{
    Dataset bills(estate.db, QStringLiteral("cb_zj"));
    SqlStatement paid(QStringLiteral("select * from cb_zj where id = :id"));
    return bills.open(paid.bind(QStringLiteral("id"), estate.paidBill)) && RecordLocks::Lock(bills, Clerk).ok();
}

bool settings(SmallEstate& estate)
{
    Dataset cs(estate.db, QStringLiteral("cs"));
    if (!cs.open(QStringLiteral("select * from cs")))
        return false;
    BasicSettings::Entry entry = BasicSettings::of(cs, Settings());
    entry.company = QStringLiteral("鹿鸣庐物业");
    entry.phone = QStringLiteral("0755-1234567");
    QTemporaryDir folder;
    // login.ini is written inside a QTemporaryDir, which is removed when the function returns.
    return BasicSettings::save(cs, entry, folder.filePath(QStringLiteral("login.ini")), QStringLiteral("经理")).ok();
}

bool newOperator(SmallEstate& estate)
{
    Dataset operators(estate.db, QStringLiteral("baseinfo"));
    CodeTableEditor editor(*CodeTablePages::forCode(ModuleCode::Operators), operators, {});
    // Adds a row on the operators page of the code-table editor. A failed refresh or add returns
    // false.
    if (!editor.refresh() || !editor.add(Manager(QStringLiteral("经理"))))
        return false;
    operators.setField(QStringLiteral("code"), QStringLiteral("li"));
    operators.setField(QStringLiteral("name"), QStringLiteral("李会计"));
    operators.setField(QStringLiteral("is_field2"), true);
    return editor.save(Manager(QStringLiteral("经理")), QStringLiteral("secret")).ok();
}

} // namespace

// One test case: name labels it in output and in the test's name, kind is the log kind it must
// write, and run performs it.
struct LoggedOperation {
    const char* name;
    QString kind;
    std::function<bool(SmallEstate&)> run;
};

// Makes gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const LoggedOperation& operation, std::ostream* out) { *out << operation.name; }

class OperationLogTest : public DatabaseTest, public ::testing::WithParamInterface<LoggedOperation> {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The clock is fixed before the estate is built, so everything the build and the
        // operations date uses the same moment.
        Clock::setFixed(QDateTime(QDate(2024, 4, 20), QTime(10, 0)));
        estate.build();
    }
    void TearDown() override
    {
        // Restores the real clock, so the fixed time does not reach other tests.
        Clock::reset();
        DatabaseTest::TearDown();
    }
    // Counts log rows of the current parameter's kind. The kind is pasted into the SQL text.
    int rowsOfKind() { return count(QStringLiteral("select count(*) from log where kind = '%1'").arg(GetParam().kind)); }

    SmallEstate estate{db};
};

// An operation and its row of the log are written together: when the row cannot be written the
// operation leaves nothing, and once it can the operation and exactly one row of its kind are there.
TEST_P(OperationLogTest, TheOperationAndItsRowAreWrittenTogetherOrNotAtAll)
{
    const QString before = DatabaseContents(db);
    // A trigger named injected fails every insert into log with "the log is full". Only the log
    // write is refused, so any change that remains would show the operation was not undone.
    ASSERT_TRUE(TestEngine::RefuseWrites(db, QStringLiteral("insert"), QStringLiteral("log"), QStringLiteral("true"),
                                         QStringLiteral("the log is full")));
    EXPECT_FALSE(GetParam().run(estate));
    EXPECT_EQ(DatabaseContents(db), before) << "a refused log row leaves the operation undone";

    // SQLite's drop trigger takes the trigger name alone, while the other engine's syntax needs
    // the table as well.
    ASSERT_TRUE(db.execute(db.engine() == SqlEngine::SQLite ? QStringLiteral("drop trigger injected")
                                                            : QStringLiteral("drop trigger injected on log")));
    const int rowsBefore = rowsOfKind();
    ASSERT_TRUE(GetParam().run(estate)) << messages.shown.join(QLatin1Char('|')).toStdString() << db.lastError().toStdString();
    // before was taken ahead of the refused run, so any difference here comes from the second,
    // successful run.
    EXPECT_NE(DatabaseContents(db), before);
    // Exactly one row of the kind is added, neither none nor one per bill.
    EXPECT_EQ(rowsOfKind(), rowsBefore + 1);
    EXPECT_TRUE(AuditTrail::verify(db).intact());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, OperationLogTest,
    ::testing::Values(
        LoggedOperation{"rent_collection", AuditTrail::Kind::Collection, [](SmallEstate& e) { return collect(e, CollectionDesk::Page::Rent); }},
        LoggedOperation{"utility_collection", AuditTrail::Kind::Collection, [](SmallEstate& e) { return collect(e, CollectionDesk::Page::Utility); }},
        LoggedOperation{"check_in", AuditTrail::Kind::CheckIn, checkIn},
        LoggedOperation{"check_out", AuditTrail::Kind::CheckOut, checkOut},
        LoggedOperation{"supplementary_payment", AuditTrail::Kind::Supplementary, payment},
        LoggedOperation{"rent_run", AuditTrail::Kind::RentRun, [](SmallEstate& e) { return RentAccounting(e.db, e.rules).run(202405, Clerk).ok(); }},
        LoggedOperation{"batch_readings", AuditTrail::Kind::Readings, readings},
        LoggedOperation{"late_fee", AuditTrail::Kind::LateFee, [](SmallEstate& e) { return lateFee(e, false); }},
        LoggedOperation{"late_fees", AuditTrail::Kind::LateFee, [](SmallEstate& e) { return lateFee(e, true); }},
        LoggedOperation{"correction", AuditTrail::Kind::Correction, correction},
        LoggedOperation{"deletion", AuditTrail::Kind::Deletion, deletion},
        LoggedOperation{"lock", AuditTrail::Kind::Lock, lock},
        LoggedOperation{"clearing", AuditTrail::Kind::Clearing, [](SmallEstate& e) { return DataClearing::clear(e.db, Manager(QStringLiteral("经理"))).ok(); }},
        LoggedOperation{"console", AuditTrail::Kind::Console, [](SmallEstate& e) { return ConsistencyConsole::run(e.db, QStringLiteral("经理")).ok(); }},
        LoggedOperation{"settings", AuditTrail::Kind::Settings, settings},
        LoggedOperation{"operators", AuditTrail::Kind::Operators, newOperator}),
    [](const ::testing::TestParamInfo<LoggedOperation>& info) { return std::string(info.param.name); });

// A row says who did what to which unit and tenant, with the amounts, in the office's words.
TEST_F(DatabaseTest, ACollectionsRowNamesTheUnitTenantAmountsOperatorAndWorkstation)
{
    // This test uses the plain DatabaseTest fixture, so it fixes and resets the clock itself.
    Clock::setFixed(QDateTime(QDate(2024, 4, 20), QTime(10, 0)));
    SmallEstate estate(db);
    estate.build();
    ASSERT_TRUE(collect(estate, CollectionDesk::Page::Rent));
    // The row for a rent collection of 1000.00 for A#101's 202404 bill. The memo gives the unit,
    // the tenant in 〈〉, the month, the amount received and the balances before and after.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from log where kind = '收费'"),
                      {{"oprname", "出纳"}, {"host", AuditTrail::workstation()}, {"fw_code", "A#101"}, {"khname", "甲公司"},
                       {"amount", 1000.0}, {"tablename", "cb_zj"},
                       {"memo", "收租金 A#101〈甲公司〉 202404 实收 1,000.00（上次结余 0.00，本次结余 0.00）"}}));
    Clock::reset();
}
