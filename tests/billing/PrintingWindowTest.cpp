/*
 * Drives the billing windows' printing paths through real buttons and modal windows, with the date
 * fixed to 2024-03-03. SetUp registers the billing windows, lets unit B#202 with a 202402 reading,
 * adds the vacant unit A#101 and records the ids issued. whenModalOpens callbacks inspect each
 * modal window a click opens, and messages holds the texts shown to the user. TearDown clears the
 * kept notice text and the registered printer so neither reaches the next test.
 */
#include "UnitRegisterWindow.h"
#include "WindowTest.h"
#include "admin/EstateBuilder.h"
#include "billing/ui/BillingWindows.h"
#include "billing/ui/TFrmPreView.h"
#include "billing/ui/TfrmPrint_Tz.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "runtime/ModuleCodes.h"
#include "widgets/Printing.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QToolButton>

class PrintingWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::setFixed(QDate(2024, 3, 3));
        registerBillingWindows(*dm);
        EstateBuilder build(dm->db());
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("B#202");
        let = build.letUnit(lease);
        build.reading(let, 202402, {12, 25, 340, 6, 2, 5, 40, 1});
        vacant = build.vacantUnit(QStringLiteral("A#101"));
        build.recordIssuedIds();
    }
    void TearDown() override
    {
        Clock::reset();
        ProgramValues::current().NoticeText.clear();
        Printing::registerPrinter({});
        WindowTest::TearDown();
    }
    // Unit ids returned by the builder, used to locate rows in the unit register.
    int let = 0;
    int vacant = 0;
};

TEST_F(PrintingWindowTest, TheContractOfALetUnitOpensInThePreviewAndAVacantUnitIsRefused)
{
    auto units = openUnitRegister(*dm);
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), let));
    int pages = 0;
    QString title;
    // The title and page count are read inside the callback, while the preview window is open.
    whenModalOpens([&pages, &title](QWidget* window) {
        auto* preview = qobject_cast<TFrmPreView*>(window);
        ASSERT_NE(preview, nullptr);
        title = preview->windowTitle();
        pages = preview->preview()->pageCount();
    });
    units->findChild<QPushButton*>(QStringLiteral("printContract"))->click();
    EXPECT_EQ(title, QStringLiteral("Custom preview"));
    EXPECT_EQ(pages, 1);
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), vacant));
    // The vacant unit is selected before clicking, so the deposit print is refused with a message
    // instead of opening a preview.
    units->findChild<QPushButton*>(QStringLiteral("printDeposits"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("房号还没入住,不能打印"));
}

TEST_F(PrintingWindowTest, TheCodeTableEditorPrintsTheCurrentRecord)
{
    ASSERT_TRUE(dm->db().execute(QStringLiteral(
        "insert into baseinfo (id, flag, code, name, expand12, dxze, expand9) values (900, 29, 'A#101', '丙公司', 500, "
        "'伍佰元整', '2024-03-01')")));
    // The module code is set before the window is built. Record 900 has flag 29, the same flag as
    // the booking-deposit row in the printed-documents tests.
    ProgramValues::current().CurrentModuleCode = ModuleCode::Reservations;
    TfrmBaseinfo window(*dm);
    window.show();
    ASSERT_TRUE(window.dataset().locate(QStringLiteral("id"), 900));
    bool previewed = false;
    whenModalOpens([&previewed](QWidget* modal) { previewed = qobject_cast<TFrmPreView*>(modal) != nullptr; });
    window.findChild<QPushButton*>(QStringLiteral("print"))->click();
    EXPECT_TRUE(previewed) << messages.last().toStdString();
}

TEST_F(PrintingWindowTest, TheNoticeTypedBeforeAPaymentNoticeIsKeptForLaterNotices)
{
    // Blank input gives no notice, and any other text gets the "公告：" prefix.
    EXPECT_EQ(TfrmPrint_Tz::noticeFor(QStringLiteral("  ")), QString());
    EXPECT_EQ(TfrmPrint_Tz::noticeFor(QStringLiteral("十五日停水")), QStringLiteral("公告：十五日停水"));
    dm->settings().set(QStringLiteral("is_dy_tz"), QStringLiteral("1"));
    const int bill = dm->db().scalar(QStringLiteral("select id from cb")).toInt();
    whenModalOpens([](QWidget* modal) {
        auto* notice = qobject_cast<TfrmPrint_Tz*>(modal);
        ASSERT_NE(notice, nullptr);
        notice->text()->setPlainText(QStringLiteral("十五日停水"));
        notice->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        // The inner callback is registered only after OK is clicked, so it checks the next modal,
        // which must be the preview.
        whenModalOpens([](QWidget* preview) { EXPECT_NE(qobject_cast<TFrmPreView*>(preview), nullptr); });
    });
    // Puts every bill into the state the utility notice prints from, so printing bill does not
    // fail for lack of data.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update cb set iscb = true, isover = false, istrue = true")));
    Printing::print({QStringLiteral("sd"), bill, {}}, nullptr);
    EXPECT_EQ(ProgramValues::current().NoticeText, QStringLiteral("公告：十五日停水"));
}

TEST_F(PrintingWindowTest, ThePreviewExportsAPdfAndShowsActualSize)
{
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    auto document = std::make_unique<PrintableDocument>(QStringLiteral("<p>B#202 收据 ￥170.20</p>"), PrintableDocument::Paper::A5Landscape);
    // The save callback returns the PDF path in place of a file dialog, so exporting needs no user
    // input.
    TFrmPreView preview(std::move(document), QStringLiteral("水电费收据"), [&pdf](QWidget*, const QString&) { return pdf; });
    preview.resize(1366, 700);
    preview.show();
    preview.button(QStringLiteral("wholePage"))->click();
    preview.button(QStringLiteral("exportPdf"))->click();
    EXPECT_TRUE(QFile(pdf).size() > 0);
    EXPECT_FALSE(preview.button(QStringLiteral("pageWidth"))->isVisible());
}

TEST_F(PrintingWindowTest, ScreenshotOfThePreviewOfTheLeaseContract)
{
    auto units = openUnitRegister(*dm);
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), let));
    whenModalOpens([](QWidget* window) {
        window->resize(1366, 700);
        // Events are processed after each resize and click so that the layout and zoom have taken
        // effect before the window is grabbed.
        QApplication::processEvents();
        static_cast<TFrmPreView*>(window)->button(QStringLiteral("actualSize"))->click();
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(screenshotFolder() + QStringLiteral("/TFrmPreView.png")));
    });
    units->findChild<QPushButton*>(QStringLiteral("printContract"))->click();
}

