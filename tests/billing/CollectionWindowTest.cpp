/*
 * Drives the collection window end to end against a test database. SetUp fixes the date, builds
 * the let unit B#202 with a reading and its open bills, swaps printing for a recorder that fills
 * `printed`, and writes the late-fee settings. Each test builds a TfrmSf with the payment callback
 * from payWith, which stands in for the clerk whenever a page collects a bill. TearDown undoes the
 * clock and the printer, so later tests see neither the fixed date nor a recorder bound to a
 * destroyed fixture.
 */
#include "WindowTest.h"
#include "admin/EstateBuilder.h"
#include "billing/ui/TfrmSf.h"
#include "billing/ui/TfrmSf_sub.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "runtime/ModuleCodes.h"
#include "widgets/Printing.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// B#202 let with an open rent bill of April (1125 due) and an open utility bill of March.
class CollectionWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every day count from here on is taken from 2024-04-20, so the bill settled on 2024-04-10
        // is always ten days old.
        Clock::setFixed(QDate(2024, 4, 20));
        ProgramValues::current().CurrentModuleCode = ModuleCode::Collection;
        EstateBuilder build(dm->db());
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("B#202");
        unit = build.letUnit(lease);
        build.reading(unit, 202403, {12, 25, 340, 6, 2, 5, 40, 1});
        build.recordIssuedIds();
        build.openRentBill({.id = 50, .unitId = unit, .cycle = RentTerms::Quarterly, .managementFee = 50, .due = 1125,
                            .contractEnd = QDate(2024, 12, 31), .paidUntil = QDate(2024, 7, 10), .settled = QDate(2024, 4, 10)});
        // Records only the document name of each print request; the tests compare it with "zj1"
        // for a rent receipt and "sd1" for a utility one.
        Printing::registerPrinter([this](const PrintRequest& request, QWidget*) { printed << request.document; });
        // 3 free days at 1 % a day for rent, 5 at 2 % for the other charges.
        for (const auto& [key, value] : {std::pair{"fday", "3"}, std::pair{"znl", "0.01"}, std::pair{"start_n", "5"},
                                         std::pair{"khbh", "0.02"}})
            dm->settings().set(QString::fromLatin1(key), QString::fromLatin1(value));
    }
    void TearDown() override
    {
        // The recorder captures `this`, so it must be cleared before the fixture goes away.
        Printing::registerPrinter({});
        Clock::reset();
        WindowTest::TearDown();
    }
    // The payment dialog, driven as a clerk would: the amount typed, left, then 确定.
    CollectionPage::PaymentDialog payWith(const QString& paid)
    {
        // `paid` is captured by value because the callback outlives the call to payWith.
        return [paid](Dataset& bill, CollectionDesk& desk, QWidget* parent) {
            TfrmSf_sub dialog(bill, desk, parent);
            dialog.show();
            dialog.activateWindow();
            // Waiting for activation lets focus and the typed keys reach the amount box rather
            // than another window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // A missing or read-only amount box is left as filled in, and only 确定 is pressed; an
            // empty `paid` does the same by typing nothing.
            if (auto* amount = qobject_cast<QLineEdit*>(dialog.editorOf(QStringLiteral("ssje"))); amount && !amount->isReadOnly()) {
                amount->setFocus();
                // Selecting first makes the typed text replace the prefilled amount instead of
                // being appended to it.
                amount->selectAll();
                QTest::keyClicks(amount, paid);
                // Tab leaves the box, which runs the check the dialog makes when the amount is
                // left.
                QTest::keyClick(amount, Qt::Key_Tab);
            }
            dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
            // A refused amount leaves the dialog not accepted, so the caller sees false.
            return dialog.result() == QDialog::Accepted;
        };
    }
    QStringList printed;
    int unit = 0;
};

TEST_F(CollectionWindowTest, APartPaymentOfARentBillClosesItCarriesTheRemainderAndPrintsTheReceipt)
{
    TfrmSf window(*dm, payWith(QStringLiteral("900")));
    window.show();
    CollectionPage* rent = window.rentPage();
    ASSERT_EQ(rent->bills().rowCount(), 1);
    // After the late fee runs, the bill's amount due is still 1125.
    rent->button(QStringLiteral("单个滞纳金"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("计算滞纳金处理完毕！"));
    EXPECT_DOUBLE_EQ(rent->bills().number(QStringLiteral("ysje")), 1125);
    // 900 of the 1125 is paid: the bill leaves the list, and 225 is carried to the unit as
    // arrears.
    rent->button(QStringLiteral("收费"))->click();
    EXPECT_EQ(rent->bills().rowCount(), 0);
    EXPECT_EQ(printed, QStringList{QStringLiteral("zj1")});
    EXPECT_DOUBLE_EQ(dm->db().scalar(QStringLiteral("select yskye from baseinfo where id = %1").arg(unit)).toDouble(), 225);
    // The unit's rent-valid date takes the bill's paid-until date of 2024-07-10.
    EXPECT_EQ(dm->db().scalar(QStringLiteral("select zjyxq from baseinfo where id = %1").arg(unit)).toString().left(10),
              QStringLiteral("2024-07-10"));
}

TEST_F(CollectionWindowTest, AUtilityBillIsPaidInFullOnItsPage)
{
    TfrmSf window(*dm, payWith({}));
    window.show();
    // Index 1 is the utility page.
    window.pages()->setCurrentIndex(1);
    CollectionPage* utility = window.utilityPage();
    ASSERT_EQ(utility->bills().rowCount(), 1);
    utility->button(QStringLiteral("收费"))->click();
    EXPECT_EQ(utility->bills().rowCount(), 0);
    EXPECT_EQ(printed, QStringList{QStringLiteral("sd1")});
    // Nothing was typed, yet the bill's full amount is stored as received.
    EXPECT_DOUBLE_EQ(dm->db().scalar(QStringLiteral("select ssje from cb where fw_id = %1").arg(unit)).toDouble(), 120);
}

TEST_F(CollectionWindowTest, EditingWithNothingListedIsRefused)
{
    // With no rent bills listed, both editing and collecting are refused with a message.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("delete from cb_zj")));
    TfrmSf window(*dm, payWith({}));
    window.rentPage()->button(QStringLiteral("编辑"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("没有可编辑的数据!"));
    window.rentPage()->button(QStringLiteral("收费"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("没有可收费的抄表记录!"));
}

// Both lists show the bank account of each bill's tenant, where the office looks for it when a
// tenant pays by transfer.
TEST_F(CollectionWindowTest, TheListsShowTheTenantsBankAccount)
{
    // The tenant's record is the row with flag = 2 whose expand8 holds the unit id; both bill
    // tables are then pointed at it through kh_id.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update baseinfo set expand19 = '6222 0200 1234' where flag = 2 and expand8 = %1").arg(unit)));
    ASSERT_TRUE(dm->db().execute(
        QStringLiteral("update cb_zj set kh_id = (select id from baseinfo where flag = 2 and expand8 = %1)").arg(unit)));
    ASSERT_TRUE(dm->db().execute(
        QStringLiteral("update cb set kh_id = (select id from baseinfo where flag = 2 and expand8 = %1)").arg(unit)));
    TfrmSf window(*dm, payWith({}));
    for (CollectionPage* page : {window.rentPage(), window.utilityPage()}) {
        const auto* grid = page->findChild<QTableView*>();
        ASSERT_TRUE(grid);
        const QAbstractItemModel* model = grid->model();
        int column = -1;
        // The column is found by its caption, so the check holds whatever the column order.
        for (int i = 0; i < model->columnCount(); ++i) {
            if (model->headerData(i, Qt::Horizontal).toString() == QStringLiteral("银行帐号"))
                column = i;
        }
        ASSERT_GE(column, 0) << page->objectName().toStdString();
        EXPECT_EQ(model->index(0, column).data().toString(), QStringLiteral("6222 0200 1234")) << page->objectName().toStdString();
    }
}

TEST_F(CollectionWindowTest, ScreenshotsOfBothPagesAndTheRentPaymentDialog)
{
    TfrmSf window(*dm, payWith({}));
    window.resize(1366, 700);
    window.show();
    window.rentPage()->button(QStringLiteral("编辑"))->click();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmSf-rent.png")));
    window.rentPage()->button(QStringLiteral("取消"))->click();
    window.pages()->setCurrentIndex(1);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmSf-utility.png")));
    window.pages()->setCurrentIndex(0);
    CollectionDesk& desk = window.rentPage()->desk();
    // Starting collection on the desk directly lets the dialog be built and grabbed without going
    // through the callback.
    ASSERT_TRUE(desk.startCollecting(Clock::today()));
    TfrmSf_sub dialog(window.rentPage()->bills(), desk, &window);
    dialog.show();
    const auto* due = qobject_cast<QLineEdit*>(dialog.editorOf(QStringLiteral("ysje")));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->text(), QStringLiteral("1125")) << "the amount due beside the amount received";
    EXPECT_TRUE(due->isReadOnly());
    EXPECT_TRUE(dialog.grab().save(screenshotFolder() + QStringLiteral("/TfrmSf_sub1.png")));
}

// What a payment cannot be is refused when the box is left and again at 确定; the bill stays open.
TEST_F(CollectionWindowTest, ANegativeOrOverlongAmountReceivedIsRefused)
{
    const struct {
        const char* typed;
        const char* says;
    } cases[] = {{"-5", "财务实收金额不能为负数!"}, {"12345678901234567890", "输入的数值太大，最多12位整数!"}};
    for (const auto& c : cases) {
        TfrmSf window(*dm, payWith(QString::fromLatin1(c.typed)));
        window.show();
        CollectionPage* rent = window.rentPage();
        // Clearing the messages makes each case check only what it showed itself.
        messages.shown.clear();
        rent->button(QStringLiteral("收费"))->click();
        EXPECT_TRUE(messages.shown.contains(QString::fromUtf8(c.says))) << c.typed << ": " << messages.shown.join(QLatin1Char('|')).toStdString();
        // After each refusal, the bill is still open and the unit still carries no remainder.
        EXPECT_EQ(count(QStringLiteral("select count(*) from cb_zj where isover = false")), 1) << c.typed;
        EXPECT_DOUBLE_EQ(dm->db().scalar(QStringLiteral("select yskye from baseinfo where id = %1").arg(unit)).toDouble(), 0);
    }
}
