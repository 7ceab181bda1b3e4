/*
 * Drives two windows through their widgets against a database built by EstateBuilder:
 * TfrmOperation for single readings and TfrmPlcb for batch sheets. The database holds the let unit
 * B#202 with a 202402 reading, and the batch tests add five more let units. The clock is fixed to
 * 2024-03-03, and saved bills land in 202403. Tests click buttons by caption or object name, type
 * with QTest or write the batch model directly, then check the bill row, the stored cb rows and
 * the messages shown. Windows get picker callbacks that return a fixed unit, so choosing a unit
 * opens no dialog.
 */
#include "WindowTest.h"
#include <QApplication>
#include "widgets/EnterNavigation.h"
#include "admin/EstateBuilder.h"
#include "billing/ui/BillingWindows.h"
#include "billing/ui/BatchReadingModel.h"
#include "billing/ui/TfrmOperation.h"
#include "billing/ui/TfrmPlcb.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "runtime/ModuleCodes.h"
#include "widgets/ModuleWindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

class UtilityBillWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::setFixed(QDate(2024, 3, 3));
        ProgramValues::current().CurrentModuleCode = ModuleCode::MeterReading;
        // Built here, after WindowTest::SetUp, on dm's database.
        build.emplace(dm->db());
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("B#202");
        unit = build->letUnit(lease);
        // Later tests see 12 from this reading as the previous hot reading and 340 as the previous
        // power.
        build->reading(unit, 202402, {12, 25, 340, 6, 2, 5, 40, 1});
        build->recordIssuedIds();
    }
    void TearDown() override
    {
        // Undoes the fixed date so it does not carry into other tests.
        Clock::reset();
        WindowTest::TearDown();
    }
    void type(TfrmOperation& window, const QString& column, const QString& text)
    {
        // Asserts that the column has a line-edit editor, then selects its text so the typed keys
        // replace it rather than append to it.
        auto* edit = qobject_cast<QLineEdit*>(window.editorOf(column));
        ASSERT_NE(edit, nullptr) << column.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    Pickers::UnitPicker picksTheUnit() const
    {
        // Ignores the parent widget and returns unit B#202 every time, standing in for the unit
        // dialog.
        return [this](QWidget*) { return std::optional(SelectedUnit{unit, QStringLiteral("B#202"), {}, QStringLiteral("一号厂区")}); };
    }
    std::optional<EstateBuilder> build;
    int unit = 0;
};

TEST_F(UtilityBillWindowTest, AReadingTypedForAChosenUnitIsSavedAsItsBill)
{
    TfrmOperation window(*dm, picksTheUnit());
    window.show();
    // The grid holds the one stored February bill.
    EXPECT_EQ(window.bills().rowCount(), 1);
    // Starting a single reading enables the editor box and disables the button until the save.
    window.button(QStringLiteral("单个抄表"))->click();
    EXPECT_TRUE(window.editorBox()->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("单个抄表"))->isEnabled());
    window.findChild<QPushButton*>(QStringLiteral("chooseUnit"))->click();
    // The previous readings come from the 202402 bill.
    EXPECT_DOUBLE_EQ(window.bills().number(QStringLiteral("upydl")), 340);
    EXPECT_EQ(window.bills().integer(QStringLiteral("upthismonth")), 202402);
    type(window, QStringLiteral("df"), QStringLiteral("400"));
    type(window, QStringLiteral("ls"), QStringLiteral("30"));
    window.button(QStringLiteral("保存"))->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.last().toStdString();
    // A successful save shows no message and leaves edit mode.
    EXPECT_FALSE(window.editorBox()->isEnabled());
    EXPECT_TRUE(window.button(QStringLiteral("单个抄表"))->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb where thismonth = 202403")), 1);
    // Power 60 × 1.10 and cold water 5 × 4.20.
    EXPECT_DOUBLE_EQ(dm->db().scalar(QStringLiteral("select zj from cb where thismonth = 202403")).toDouble(), 87);
}

// The clerk types the readings down the column with Enter, as they come off the meter sheet.
TEST_F(UtilityBillWindowTest, EnterGoesDownTheReadingsTheAmountShowsAndAChangedPriceIsAskedAbout)
{
    EnterNavigation enterMovesOn;
    // The filter is a local object, and Qt stops using it when it is destroyed at the end of the
    // test.
    QApplication::instance()->installEventFilter(&enterMovesOn);
    TfrmOperation window(*dm, picksTheUnit());
    window.resize(1366, 700);
    window.show();
    window.activateWindow();
    // Key navigation follows focus, so the window must be active before focusWidget is relied on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.button(QStringLiteral("单个抄表"))->click();
    window.findChild<QPushButton*>(QStringLiteral("chooseUnit"))->click();
    auto* hot = qobject_cast<QLineEdit*>(window.editorOf(QStringLiteral("rs")));
    hot->setFocus();
    // Each reading is typed into whatever has focus, so the loop depends on Enter moving from rs
    // to ls, df and mq in turn.
    for (const char* reading : {"14", "31", "400", "8"}) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(reading));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The readings went down the column; the previous readings and prices stayed.
    for (const auto& [column, value] : {std::pair{"rs", 14.0}, std::pair{"ls", 31.0}, std::pair{"df", 400.0}, std::pair{"mq", 8.0},
                                        std::pair{"uprs", 12.0}, std::pair{"rsprice", 25.0}})
        EXPECT_DOUBLE_EQ(window.bills().number(QString::fromLatin1(column)), value) << column;
    // Previous readings and prices are read-only until unlocked.
    for (const char* fixed : {"uprs", "rsprice"})
        EXPECT_TRUE(qobject_cast<QLineEdit*>(window.editorOf(QString::fromLatin1(fixed)))->isReadOnly()) << fixed;
    // Hot 2 × 25, cold 6 × 4.2, power 60 × 1.1, gas 2 × 3.5, shown before saving.
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.editorOf(QStringLiteral("ysje")))->text(), QStringLiteral("148.2"));

    window.findChild<QCheckBox*>(QStringLiteral("unlockPreviousAndPrices"))->setChecked(true);
    auto* price = qobject_cast<QLineEdit*>(window.editorOf(QStringLiteral("rsprice")));
    EXPECT_FALSE(price->isReadOnly());
    type(window, QStringLiteral("rsprice"), QStringLiteral("31"));
    // Declines the next question, which is the one asked about the changed price.
    messages.answerNext(false);
    window.button(QStringLiteral("保存"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("单价已改动：热水 25 → 31。是否把新单价作为该房间以后抄表的单价？"));
    // The bill is saved with 31 even though the answer was no; only the unit's stored price stays
    // at 25.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from cb where thismonth = 202403"), {{"rsprice", 31}}));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(unit), {{"z1", 25}})) << "the unit keeps its price";
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmOperation-typed.png")));
    EXPECT_FALSE(window.findChild<QCheckBox*>(QStringLiteral("unlockPreviousAndPrices"))->isChecked()) << "locked again for the next bill";
}

TEST_F(UtilityBillWindowTest, ChoosingAnotherMonthFetchesThatMonthsPreviousReadings)
{
    TfrmOperation window(*dm, picksTheUnit());
    window.show();
    window.button(QStringLiteral("单个抄表"))->click();
    window.findChild<QPushButton*>(QStringLiteral("chooseUnit"))->click();
    // May's previous month is 202404; the February bill at 340 is not used for it.
    window.monthBox()->setValue(5);
    EXPECT_EQ(window.bills().integer(QStringLiteral("upthismonth")), 202404);
    EXPECT_DOUBLE_EQ(window.bills().number(QStringLiteral("upydl")), 300); // no bill in April or March: the check-in
    type(window, QStringLiteral("df"), QStringLiteral("250"));
    window.button(QStringLiteral("保存"))->click();
    // 250 under the previous 300 is refused, the editor stays open and no row is added.
    EXPECT_EQ(messages.last(), QStringLiteral("(电表刻度)本月刻度不能小于上月或初始刻度,请核对!"));
    EXPECT_TRUE(window.editorBox()->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb")), 1);
}

TEST_F(UtilityBillWindowTest, TheMainWindowsActionOpensTheReadingWindow)
{
    registerBillingWindows(*dm);
    // Created with no parent, so the unique_ptr owns the dialog.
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
    // Fills the per-head water fields only to show them in the screenshot.
    window.findChild<QCheckBox*>(QStringLiteral("isls"))->setChecked(true);
    type(window, QStringLiteral("lsyl"), QStringLiteral("8"));
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmOperation-edit.png")));
}

class BatchReadingWindowTest : public UtilityBillWindowTest {
protected:
    void SetUp() override
    {
        UtilityBillWindowTest::SetUp();
        ProgramValues::current().CurrentModuleCode = ModuleCode::BatchReading;
        for (const char* code : {"B#203", "B#204", "B#205", "C#301", "C#302"}) {
            EstateBuilder::LetUnit lease;
            lease.code = QString::fromLatin1(code);
            build->letUnit(lease);
        }
        build->recordIssuedIds();
        // Set before any window is built.
        dm->settings().set(QStringLiteral("df3"), QStringLiteral("100"));
    }
    static void type(TfrmPlcb& window, int row, int slot, const QString& text)
    {
        BatchReadingModel* model = window.model();
        model->setData(model->index(row, model->readingColumn(slot)), text, Qt::EditRole);
    }
};

// The clerk types the first two units' readings down each meter's column, Enter after each.
TEST_F(BatchReadingWindowTest, ReadingsTypedDownTheColumnsAreSavedAndARowWithABlankMeterStays)
{
    EnterNavigation enterMovesDown;
    QApplication::instance()->installEventFilter(&enterMovesDown);
    TfrmPlcb window(*dm, [](QWidget*) { return QString(); });
    window.resize(1366, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Six let units give six rows, B#202 first.
    ASSERT_EQ(window.sheet().rows().size(), 6);
    EXPECT_EQ(window.sheet().rows().first().unitCode, QStringLiteral("B#202"));
    const auto* year = window.findChild<QSpinBox*>();
    // Read now so that, if the year box exists, the end of the test can prove no keystroke escaped
    // the grid.
    const int yearShown = year ? year->value() : 0;

    // columns[slot] holds the readings for rows 0 and 1; row 1's gas is blank, so only Enter is
    // pressed there.
    const QStringList columns[] = {{QStringLiteral("12"), QStringLiteral("11")}, {QStringLiteral("32"), QStringLiteral("28")},
                                   {QStringLiteral("900"), QStringLiteral("400")}, {QStringLiteral("6"), QString()}};
    BatchReadingModel* model = window.model();
    for (int slot = 0; slot < 4; ++slot) {
        window.grid()->setFocus();
        window.grid()->setCurrentIndex(model->index(0, model->readingColumn(slot)));
        // Opens an editor when setting the current cell did not already do so.
        if (!window.grid()->viewport()->isAncestorOf(QApplication::focusWidget()))
            window.grid()->edit(window.grid()->currentIndex());
        for (const QString& reading : columns[slot]) {
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, nullptr);
            if (!reading.isEmpty())
                QTest::keyClicks(editor, reading);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Two Enters moved from row 0 to row 2.
        EXPECT_EQ(window.grid()->currentIndex().row(), 2) << "Enter went down the column";
        EXPECT_TRUE(window.grid()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window.grid());
    }
    if (year)
        EXPECT_EQ(year->value(), yearShown) << "nothing typed left the grid";
    // Row 0's power of 900 against the previous 340 is flagged; row 1's blank gas makes it a
    // problem row.
    EXPECT_EQ(window.sheet().rows()[0].abnormal, QStringList{QStringLiteral("电表")});
    EXPECT_EQ(window.sheet().rows()[1].problem, QStringLiteral("没有抄煤气的读数，这一户没有保存"));
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmPlcb-typed.png")));

    window.button(QStringLiteral("save"))->click();
    // Only row 0 is stored, and the message reports the count of 1 along with row 1's problem.
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("批量抄表已保存1户"))) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("没有抄煤气的读数"))) << messages.last().toStdString();
    // The saved row leaves the sheet while the problem row stays: 6 rows become 5.
    EXPECT_EQ(window.sheet().rows().size(), 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb where thismonth = 202403")), 1);
}

TEST_F(BatchReadingWindowTest, ScreenshotOfTheSheetWithAnAbnormalUsage)
{
    TfrmPlcb window(*dm, [](QWidget*) { return QString(); });
    window.resize(1366, 700);
    window.show();
    const double readings[][4] = {{14, 31, 420, 8}, {11, 24, 980, 6}, {12, 22, 330, 6}, {10, 20, 300, 5}};
    for (int row = 0; row < 4; ++row) {
        for (int slot = 0; slot < 4; ++slot)
            type(window, row, slot, QString::number(readings[row][slot]));
    }
    // Overwrites row 3's power with 250 so that row carries a problem, while row 1's 980 carries
    // the abnormal flag.
    type(window, 3, 2, QStringLiteral("250"));
    EXPECT_FALSE(window.sheet().rows()[1].abnormal.isEmpty());
    EXPECT_FALSE(window.sheet().rows()[3].problem.isEmpty());
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmPlcb-anomaly.png")));
}
