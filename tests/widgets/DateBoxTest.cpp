/*
 * Tests DateBox on its own and bound to a Dataset column through FieldBinder. parse accepts
 * several typed forms and returns an invalid QDate when it can't read one. The window tests type
 * and Tab away, then check the committed column value. A day that doesn't exist leaves the old
 * date, an emptied box clears the column, the calendar opens at Clock's fixed day, and a non-date
 * shows DateBox::NotADate and keeps the focus.
 */
#include "QtPrinters.h"
#include "WindowTest.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "widgets/DateBox.h"
#include "widgets/FieldBinder.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QVBoxLayout>

TEST(DateBox, TakesTheFormsAnOfficeTypes)
{
    struct Case {
        const char* typed;
        QDate date;
    };
    // 20270230 has no such day and 2027 lacks month and day, so both give an invalid QDate.
    const Case cases[] = {{"20270105", QDate(2027, 1, 5)}, {"2027-01-05", QDate(2027, 1, 5)},
                          {"2027/1/5", QDate(2027, 1, 5)},  {"2027.1.5", QDate(2027, 1, 5)},
                          {"2027年1月5日", QDate(2027, 1, 5)}, {"20270230", QDate()},
                          {"2027", QDate()},                  {"abc", QDate()}};
    for (const Case& c : cases)
        EXPECT_EQ(DateBox::parse(QString::fromUtf8(c.typed)), c.date) << c.typed;
}

// A date box bound to a column of the rows, with a box after it to Tab to, in a shown window.
class DateBoxWindowTest : public WindowTest {
protected:
    // The box is parented to the window, so destroying the window deletes it. refresh loads the
    // current row's value before the window shows. Waiting for activation lets key clicks reach
    // the focused box.
    void showBoxFor(Dataset& rows, const QString& column)
    {
        window = std::make_unique<QWidget>();
        box = new DateBox(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(window.get()));
        binder = std::make_unique<FieldBinder>(rows);
        binder->bind(box, column);
        binder->refresh();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // The binder goes first, while the box it was bound to still exists.
        binder.reset();
        window.reset();
        WindowTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    DateBox* box = nullptr;
    std::unique_ptr<FieldBinder> binder;
};

TEST_F(DateBoxWindowTest, AnEmptyDateIsTypedKeptAfterTabAndCleared)
{
    Dataset tenancies(dm->db());
    ASSERT_TRUE(tenancies.open(QStringLiteral("select * from client_into where id = 0")));
    ASSERT_TRUE(tenancies.append());
    showBoxFor(tenancies, QStringLiteral("zjdzrq"));

    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("2027/1/5"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->date(), QDate(2027, 1, 5));
    EXPECT_EQ(tenancies.date(QStringLiteral("zjdzrq")), QDate(2027, 1, 5));

    box->setFocus();
    // Selecting the text first makes the typed keys replace it.
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, QStringLiteral("20270230"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(tenancies.date(QStringLiteral("zjdzrq")), QDate(2027, 1, 5)); // no such day: the date stays

    box->setFocus();
    box->findChild<QLineEdit*>()->selectAll();
    // Deleting the selection leaves the box empty, and Tab commits it as an invalid date.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(tenancies.date(QStringLiteral("zjdzrq")).isValid());
}

TEST_F(DateBoxWindowTest, TheCalendarOfAnEmptyDateOpensAtToday)
{
    Clock::setFixed(QDate(2026, 12, 12));
    DateBox box;
    box.resize(160, 28);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The click lands 8 pixels from the right edge, halfway down the box.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 8, box.height() / 2));
    ASSERT_NE(box.calendarWidget(), nullptr);
    EXPECT_EQ(box.calendarWidget()->yearShown(), 2026);
    EXPECT_EQ(box.calendarWidget()->monthShown(), 12);
}

// A clerk clicks into a box that holds a date and types another over it, or types what is no date.
TEST_F(DateBoxWindowTest, ADateTypedOverAnotherReplacesItAndNoDateIsRefusedWithTheFocusKept)
{
    Dataset bills(dm->db());
    ASSERT_TRUE(bills.open(QStringLiteral("select * from cb_zj where id = 0")));
    ASSERT_TRUE(bills.append());
    bills.setField(QStringLiteral("cldate"), QDate(2026, 12, 2));
    showBoxFor(bills, QStringLiteral("cldate"));

    // The clicks put the caret near the right end and then near the left. In both cases the typed
    // date must replace the whole old one.
    for (const QPoint& at : {QPoint(box->width() - 40, box->height() / 2), QPoint(12, box->height() / 2)}) {
        QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents(); // as between a click and the keys that follow it
        QTest::keyClicks(box, QStringLiteral("2026-12-10"));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->findChild<QLineEdit*>()->text(), QStringLiteral("2026-12-10"));
        EXPECT_EQ(bills.date(QStringLiteral("cldate")), QDate(2026, 12, 10));
        // The Dec 2 date is put back and shown again so the next click starts from the same state.
        bills.setField(QStringLiteral("cldate"), QDate(2026, 12, 2));
        binder->refresh();
    }

    box->setFocus();
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, QStringLiteral("20261232"));
    QTest::keyClick(box, Qt::Key_Tab);
    // messages comes from WindowTest, and its last entry must be the refusal text.
    EXPECT_EQ(messages.last(), DateBox::NotADate);
    EXPECT_TRUE(box->hasFocus()) << "the box keeps the focus until a date or nothing is typed";
    EXPECT_EQ(bills.date(QStringLiteral("cldate")), QDate(2026, 12, 2));
}
