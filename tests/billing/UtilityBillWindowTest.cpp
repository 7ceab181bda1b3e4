#include "WindowTest.h"
#include "admin/EstateBuilder.h"
#include "billing/ui/BillingWindows.h"
#include "billing/ui/TfrmOperation.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "runtime/ModuleCodes.h"
#include "widgets/ModuleWindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class UtilityBillWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::setFixed(QDate(2024, 3, 3));
        ProgramValues::current().CurrentModuleCode = ModuleCode::MeterReading;
        EstateBuilder build(dm->db());
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("B#202");
        unit = build.letUnit(lease);
        build.reading(unit, 202402, {12, 25, 340, 6, 2, 5, 40, 1});
        build.recordIssuedIds();
    }
    void TearDown() override
    {
        Clock::reset();
        WindowTest::TearDown();
    }
    void type(TfrmOperation& window, const QString& column, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(window.editorOf(column));
        ASSERT_NE(edit, nullptr) << column.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    Pickers::UnitPicker picksTheUnit() const
    {
        return [this](QWidget*) { return std::optional(SelectedUnit{unit, QStringLiteral("B#202"), {}, QStringLiteral("一号厂区")}); };
    }
    int unit = 0;
};

TEST_F(UtilityBillWindowTest, AReadingTypedForAChosenUnitIsSavedAsItsBill)
{
    TfrmOperation window(*dm, picksTheUnit());
    window.show();
    EXPECT_EQ(window.bills().rowCount(), 1);
    window.button(QStringLiteral("单个抄表"))->click();
    EXPECT_TRUE(window.editorBox()->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("单个抄表"))->isEnabled());
    window.findChild<QPushButton*>(QStringLiteral("chooseUnit"))->click();
    EXPECT_DOUBLE_EQ(window.bills().number(QStringLiteral("upydl")), 340);
    EXPECT_EQ(window.bills().integer(QStringLiteral("upthismonth")), 202402);
    type(window, QStringLiteral("df"), QStringLiteral("400"));
    type(window, QStringLiteral("ls"), QStringLiteral("30"));
    window.button(QStringLiteral("保存"))->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.last().toStdString();
    EXPECT_FALSE(window.editorBox()->isEnabled());
    EXPECT_TRUE(window.button(QStringLiteral("单个抄表"))->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb where thismonth = 202403")), 1);
    // Power 60 × 1.10 and cold water 5 × 4.20.
    EXPECT_DOUBLE_EQ(dm->db().scalar(QStringLiteral("select zj from cb where thismonth = 202403")).toDouble(), 87);
}

TEST_F(UtilityBillWindowTest, ChoosingAnotherMonthFetchesThatMonthsPreviousReadings)
{
    TfrmOperation window(*dm, picksTheUnit());
    window.show();
    window.button(QStringLiteral("单个抄表"))->click();
    window.findChild<QPushButton*>(QStringLiteral("chooseUnit"))->click();
    window.monthBox()->setValue(5);
    EXPECT_EQ(window.bills().integer(QStringLiteral("upthismonth")), 202404);
    EXPECT_DOUBLE_EQ(window.bills().number(QStringLiteral("upydl")), 300); // no bill in April or March: the check-in
    type(window, QStringLiteral("df"), QStringLiteral("250"));
    window.button(QStringLiteral("保存"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("(电表刻度)本月刻度不能小于上月或初始刻度,请核对!"));
    EXPECT_TRUE(window.editorBox()->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb")), 1);
}

TEST_F(UtilityBillWindowTest, TheMainWindowsActionOpensTheReadingWindow)
{
    registerBillingWindows(*dm);
    std::unique_ptr<QDialog> window(ModuleWindows::create(ModuleCode::MeterReading, nullptr));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("TfrmOperation"));
}

TEST_F(UtilityBillWindowTest, ScreenshotOfTheReadingWindowInEditMode)
{
    TfrmOperation window(*dm, picksTheUnit());
    window.resize(1366, 700);
    window.show();
    window.button(QStringLiteral("单个抄表"))->click();
    window.findChild<QPushButton*>(QStringLiteral("chooseUnit"))->click();
    type(window, QStringLiteral("df"), QStringLiteral("400"));
    window.findChild<QCheckBox*>(QStringLiteral("isls"))->setChecked(true);
    type(window, QStringLiteral("lsyl"), QStringLiteral("8"));
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmOperation-edit.png")));
}
