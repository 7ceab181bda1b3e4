/*
 * Prints each billing document from its HTML template against one fixed estate and checks the
 * result, mostly through the PDF that PrintableDocument writes from it. SetUp fixes the clock,
 * prepares a data folder holding the templates, fills in settings and inserts one let unit with
 * its tenant, lease, bills, voucher, check-out and code-table rows. Each test then calls print()
 * and, where it reads the page, pdfOf(), and reads the PDF back through the pdftotext and pdfinfo
 * command-line tools. A parameterised suite covers twelve documents; the remaining tests cover
 * missing data, broken or office-changed templates, the notice prompt, escaping of markup and the
 * PDF's text layer.
 */
#include "TestDatabase.h"
#include "billing/PrintedDocuments.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"
#include "framework/PrintableDocument.h"
#include "runtime/DataFolder.h"
#include "runtime/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
// The name holds HTML tags and an ampersand, so every document printing it also checks that fields
// are escaped rather than rendered; ATenantNameWithMarkupPrintsAsTyped looks for the escaped form.
const QString Tenant = QStringLiteral("<b>张三</b> & Co");

// The text of a PDF as pdftotext reads it, as a search or a copy finds it.
QString pdfText(const QString& path)
{
    // Runs pdftotext with -layout and "-" as output so the text comes on stdout; it waits at most
    // 30 seconds, and a missing tool or a timeout leaves an empty string, which makes the later
    // contains checks fail instead of crashing.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Takes the page count from pdfinfo's "Pages:" line, or 0 when the label is absent, so a failed
// run fails the one-page check.
int pdfPages(const QString& path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    pdfinfo.waitForFinished(30000);
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    // The 6 skips the label itself, e.g. "Pages:          1\n…" gives "          1", which trims
    // and converts to 1.
    return at < 0 ? 0 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

// One row of the parameterised suite: name names the generated test, document and id are passed to
// print, and room, tenant and amount must appear in the PDF text; an empty tenant is skipped.
// Every row leaves named empty.
struct DocumentCase {
    const char* name;
    const char* document;
    int id;
    QString room;
    QString tenant;
    double amount;
    QVariantMap named;
};

// Unit A101 let to the tenant, its bills, voucher, check-out and code-table records.
class PrintedDocumentsTest : public DatabaseTest {
protected:
    // The base SetUp runs first so db exists before any insert; the fixed clock of 2024-03-20
    // 09:30 keeps printed dates stable and matches the check-out row's tfdate.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
        QString error;
        // prepare returns the folder path, or an empty string with error filled in; later tests
        // append "report/<key>.html" to it directly to reach a template.
        folder = DataFolder::prepare(dir.filePath(QStringLiteral("home")), &error);
        ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
        settings.set(QStringLiteral("comp"), QStringLiteral("青禾工业园管理处"));
        // Each key is set to its own upper-cased name, e.g. "rs" becomes "RS", so anything printed
        // from them is predictable.
        for (const char* key : {"rs", "ls", "db", "mq"})
            settings.set(QString::fromLatin1(key), QString::fromLatin1(key).toUpper());
        // Binds every named value, then executes. The ASSERT only returns from the lambda, so a
        // failed insert records a fatal failure while SetUp goes on with the next insert.
        const auto insert = [this](const QString& sql, const QVariantMap& values = {}) {
            SqlStatement statement(sql);
            for (auto value = values.cbegin(); value != values.cend(); ++value)
                statement.bind(value.key(), value.value());
            ASSERT_TRUE(db.execute(statement)) << db.lastError().toStdString();
        };
        const QVariantMap tenant{{QStringLiteral("tenant"), Tenant}};
        // Unit 101, code A101, with expand10 true; NothingToPrintOrAVacantUnitIsTold sets expand10
        // false to make the same unit count as not let.
        insert(QStringLiteral("insert into baseinfo (id, flag, code, expand1, expand10, expand20, expand7, expand5) values "
                              "(101, 4, 'A101', 120, true, '一层带行车', 'A', 3100)"));
        insert(QStringLiteral("insert into baseinfo (id, flag, code, expand4) values (102, 16, '工业园路8号', 'A')"));
        insert(QStringLiteral("insert into baseinfo (id, flag, name, expand2, expand3, expand4) values (201, 2, :tenant, "
                              "'110101199003070012', '李四', '13800000000')"),
               tenant);
        // Lease of unit 101: hj 6600 is fwzj 3100 plus sbyj 3500, and sbyj 3500 is yj1 3000 plus
        // yj2 500; the check-in receipt and the deposit voucher cases expect 6600 and 3500.
        insert(QStringLiteral("insert into client_into (id, fw_id, fw_code, kh_id, zkhname, istrue, jzlx, jfdate, fwzj, sbyj, "
                              "yj1, yj2, startdate, enddate, zpq, kdrq, yjfy, hj) values (1, 101, 'A101', 201, :tenant, true, '月交租', "
                              "15, 3100, 3500, 3000, 500, '2024-01-01', '2024-12-31', 12, '2024-01-01', 3100, 6600)"),
               tenant);
        // Every dxze column is bound to AmountInWords of the row's own figure, which is exactly
        // what the suite then searches the PDF for; withWords adds the tenant name for rows that
        // print one.
        const auto words = [](double amount) { return QVariantMap{{QStringLiteral("dx"), AmountInWords(amount)}}; };
        const auto withWords = [&tenant](double amount) {
            return QVariantMap{{QStringLiteral("tenant"), tenant.value(QStringLiteral("tenant"))},
                               {QStringLiteral("dx"), AmountInWords(amount)}};
        };
        // Utility bill 11 for 202403: uprs 10 to rs 12 gives rsyl 2, and 2 × rsprice 25 gives rsfy
        // 50. Adding ydfy 120.2 gives ysje 170.2. Likewise upydl 300 plus ydl 109.27 gives df
        // 409.27, and 109.27 × 1.1 rounds to 120.2.
        insert(QStringLiteral("insert into cb (id, fw_id, fw_code, lxr, thismonth, isover, iscb, istrue, ysje, ssje, dxze, fwzj, "
                              "uprs, rs, rsyl, rsprice, rsfy, ydfy, ydl, upydl, df, dfprice) values (11, 101, 'A101', :tenant, "
                              "202403, false, true, true, 170.2, 170.2, :dx, 0, 10, 12, 2, 25, 50, 120.2, 109.27, 300, 409.27, 1.1)"),
               withWords(170.2));
        // Rent bill 12, fully due and received at 3100; APartPaymentsReceiptShowsWhatIsStillOwed
        // rewrites its amounts.
        insert(QStringLiteral("insert into cb_zj (id, fw_id, fw_code, lxr, thismonth, isover, iscb, istrue, fwzj, ysje, ssje, "
                              "dxze) values (12, 101, 'A101', :tenant, 202403, false, true, true, 3100, 3100, 3100, :dx)"),
               withWords(3100));
        insert(QStringLiteral("insert into bfy (id, fw_id, code, khname, hj, dxze, fwzj) values (13, 101, 'A101', :tenant, "
                              "250.5, :dx, 250.5)"),
               withWords(250.5));
        // The check-out row carries bjyj 500 and its detail line, which
        // TheCheckOutStatementListsTheDepositsPaidDuringTheTenancy looks for in the statement.
        insert(QStringLiteral("insert into tf (id, fw_id, fw_code, lxr, tfje, dxze, kdr, tfdate, bjyj, bjyjmx) values (14, 101, "
                              "'A101', :tenant, 1234.5, :dx, '管理员', '2024-03-20', 500, '2024-03-05 500.00元')"),
               withWords(1234.5));
        // Code-table rows 301, 302 and 303 back the BookingDeposit, OtherIncome and OtherExpense
        // cases; 303 has no tenant, so its case expects an empty one.
        insert(QStringLiteral("insert into baseinfo (id, flag, code, name, expand12, dxze) values (301, 29, 'A101', :tenant, "
                              "500, :dx)"),
               withWords(500));
        insert(QStringLiteral("insert into baseinfo (id, flag, code, expand3, expand12, dxze) values (302, 8, 'A101', :tenant, "
                              "88, :dx)"),
               withWords(88));
        insert(QStringLiteral("insert into baseinfo (id, flag, name, expand12, dxze) values (303, 23, '维修水泵', 420, :dx)"),
               words(420));
    }
    void TearDown() override
    {
        // Resetting the clock before the base TearDown keeps the fixed time from reaching later
        // tests.
        Clock::reset();
        DatabaseTest::TearDown();
    }
    // Prints with "管理员" as issuer. The callback counts only the calls that pass askFirst as true,
    // and every call returns whatever notice holds at that moment.
    Result<QString> print(const QString& document, int id, const QVariantMap& named = {})
    {
        return PrintedDocuments::PrintTemplate(db, settings, folder, {document, id, named}, QStringLiteral("管理员"), [this](bool askFirst) {
            noticesAsked += askFirst ? 1 : 0;
            return notice;
        });
    }
    QString pdfOf(const QString& document, const QString& html)
    {
        const QString path = dir.filePath(document + QStringLiteral(".pdf"));
        const Status written = PrintableDocument(html, PrintedDocuments::find(document)->paper).writePdf(path);
        EXPECT_TRUE(written) << written.error().toStdString();
        return path;
    }

    Settings settings;
    QString folder;
    // Counts only the prompts where askFirst was true, as recorded by print's callback.
    int noticesAsked = 0;
    QString notice;
};

// Combines the fixture with the DocumentCase parameter so every row runs against the same SetUp
// data.
class EveryDocument : public PrintedDocumentsTest, public ::testing::WithParamInterface<DocumentCase> {};
} // namespace

TEST_P(EveryDocument, PrintsRoomTenantAmountInFiguresAndWordsAndIssuer)
{
    const DocumentCase& c = GetParam();
    const auto html = print(QString::fromLatin1(c.document), c.id, c.named);
    ASSERT_TRUE(html) << html.error().toStdString();
    const QString pdf = pdfOf(QString::fromLatin1(c.document), *html);
    const QString text = pdfText(pdf);
    EXPECT_EQ(pdfPages(pdf), 1);
    // Whole amounts are expected without decimals and others with two: 3100 gives "3100", while
    // 170.2 gives "170.20" and 1234.5 gives "1234.50". The amount in words, the issuer and the
    // product line must also appear.
    for (const QString& expected : {c.room, c.tenant, QString::number(c.amount, 'f', c.amount == std::floor(c.amount) ? 0 : 2),
                                    AmountInWords(c.amount), QStringLiteral("管理员"), QStringLiteral("青禾鹿鸣庐系列产品")}) {
        // Skips the empty tenant of the OtherExpense row.
        if (!expected.isEmpty()) {
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
        }
    }
}

// The ids point at SetUp's rows: 11 the utility bill, 12 the rent bill, 13 the voucher, 101 the
// unit and lease, 14 the check-out and 301–303 the code table. The last lambda turns each row's
// name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Documents, EveryDocument,
    ::testing::Values(DocumentCase{"UtilityNotice", "sd", 11, QStringLiteral("A101"), Tenant, 170.2},
                      DocumentCase{"RentNotice", "zj", 12, QStringLiteral("A101"), Tenant, 3100},
                      DocumentCase{"UtilityReceipt", "sd1", 11, QStringLiteral("A101"), Tenant, 170.2},
                      DocumentCase{"RentReceipt", "zj1", 12, QStringLiteral("A101"), Tenant, 3100},
                      DocumentCase{"SupplementaryVoucher", "bfy", 13, QStringLiteral("A101"), Tenant, 250.5},
                      DocumentCase{"CheckInReceipt", "receipt", 101, QStringLiteral("A101"), Tenant, 6600},
                      DocumentCase{"DepositVoucher", "yajin", 101, QStringLiteral("A101"), Tenant, 3500},
                      DocumentCase{"LeaseContract", "contract", 101, QStringLiteral("A101"), Tenant, 3100},
                      DocumentCase{"CheckOutStatement", "Check-out", 14, QStringLiteral("A101"), Tenant, 1234.5},
                      DocumentCase{"BookingDeposit", "Deposit", 301, QStringLiteral("A101"), Tenant, 500},
                      DocumentCase{"OtherIncome", "Other", 302, QStringLiteral("A101"), Tenant, 88},
                      DocumentCase{"OtherExpense", "Other1", 303, QStringLiteral("维修水泵"), QString(), 420}),
    [](const ::testing::TestParamInfo<DocumentCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PrintedDocumentsTest, NothingToPrintOrAVacantUnitIsTold)
{
    // No utility bill has id 999, so print reports NoData instead of printing an empty page.
    EXPECT_EQ(print(QStringLiteral("sd1"), 999).error(), PrintedDocuments::NoData);
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand10 = false where id = 101")));
    // With expand10 now false, both the contract and the deposit voucher of unit 101 are refused
    // with NotLet.
    EXPECT_EQ(print(QStringLiteral("contract"), 101).error(), PrintedDocuments::NotLet);
    EXPECT_EQ(print(QStringLiteral("yajin"), 101).error(), PrintedDocuments::NotLet);
}

TEST_F(PrintedDocumentsTest, AMissingOrBrokenTemplateIsNamedAndNothingPrinted)
{
    const QString path = folder + QStringLiteral("report/sd1.html");
    // The error must name the full path of the template file that was removed.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(print(QStringLiteral("sd1"), 11).error(), QStringLiteral("找不到打印模板文件 %1，无法打印水电费收据。").arg(path));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<p>{{fw_code}}</p>\n{{#rows}}\n<p>{{lxr}}</p>\n");
    broken.close();
    EXPECT_EQ(print(QStringLiteral("sd1"), 11).error(),
              QStringLiteral("打印模板文件 %1 有错误：第2行的“{{#rows}}”没有结束标记“{{/rows}}”").arg(path));
}

TEST_F(PrintedDocumentsTest, TheNoticeIsAskedForWhenTheSettingSaysSoAndKeptForLaterNotices)
{
    notice = QStringLiteral("公告：三月十五日停水");
    // With is_dy_tz unset, the notice prompt is not asked for.
    ASSERT_TRUE(print(QStringLiteral("sd"), 11));
    EXPECT_EQ(noticesAsked, 0);
    settings.set(QStringLiteral("is_dy_tz"), QStringLiteral("1"));
    const auto html = print(QStringLiteral("zj"), 12);
    ASSERT_TRUE(html);
    EXPECT_EQ(noticesAsked, 1);
    EXPECT_TRUE(html->contains(QStringLiteral("公告：三月十五日停水")));
    // The notice typed for zj is reused, so a later notice does not ask again and the count stays
    // at 1.
    ASSERT_TRUE(print(QStringLiteral("zj1"), 12));
    EXPECT_EQ(noticesAsked, 1);
}

// A part payment's receipt shows what was due and what is still owed beside what was paid.
TEST_F(PrintedDocumentsTest, APartPaymentsReceiptShowsWhatIsStillOwed)
{
    // 3600 due less 3100 paid leaves the 500 that the receipt must show as still owed.
    ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set ysje = 3600, ssje = 3100, yskye = 500 where id = 12")));
    const auto html = print(QStringLiteral("zj1"), 12);
    ASSERT_TRUE(html) << html.error().toStdString();
    EXPECT_TRUE(html->contains(QStringLiteral("<td>应收金额</td><td>￥3600</td><td>本次结余(尚欠)</td><td>￥500</td>"))) << html->toStdString();
}

TEST_F(PrintedDocumentsTest, ATenantNameWithMarkupPrintsAsTyped)
{
    const auto html = print(QStringLiteral("sd1"), 11);
    ASSERT_TRUE(html);
    // The angle brackets, the slash and the ampersand each come out as entities, the slash as
    // &#x2F;.
    EXPECT_TRUE(html->contains(QStringLiteral("&lt;b&gt;张三&lt;&#x2F;b&gt; &amp; Co")));
    EXPECT_FALSE(html->contains(QStringLiteral("<b>张三")));
}

TEST_F(PrintedDocumentsTest, AnOfficesChangedTemplateIsKeptWhenTheFolderIsPreparedAgain)
{
    const QString path = folder + QStringLiteral("report/zj1.html");
    QFile changed(path);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("<p>{{fw_code}} 本处自定</p>");
    changed.close();
    QString error;
    // Preparing the same folder again must not overwrite the template the office changed.
    ASSERT_FALSE(DataFolder::prepare(folder, &error).isEmpty());
    const auto html = print(QStringLiteral("zj1"), 12);
    ASSERT_TRUE(html);
    // The output must equal the changed template with only the unit code filled in, proving that
    // nothing else was used.
    EXPECT_EQ(*html, QStringLiteral("<p>A101 本处自定</p>"));
}

// Pages of the utility notice, the rent receipt and the lease contract as the office would see
// them on paper.
TEST_F(PrintedDocumentsTest, ScreenshotsOfPrintedPages)
{
    // Images go to the folder named by LUMINGLU_SCREENSHOTS, or else to "screenshots" under the
    // current directory.
    const QString pages = qEnvironmentVariable("LUMINGLU_SCREENSHOTS", QDir::current().filePath(QStringLiteral("screenshots")));
    QDir().mkpath(pages);
    notice = QStringLiteral("公告：三月十五日全园停水，请提前储水。");
    for (const auto& [document, id] : {std::pair{"sd", 11}, std::pair{"zj1", 12}, std::pair{"contract", 101}}) {
        const auto html = print(QString::fromLatin1(document), id);
        ASSERT_TRUE(html) << html.error().toStdString();
        const QString pdf = pdfOf(QString::fromLatin1(document), *html);
        QProcess pdftoppm;
        // pdftoppm renders each page at 80 dpi as PNG, named from the "print-<key>" prefix.
        pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                                    QDir(pages).filePath(QStringLiteral("print-") + QString::fromLatin1(document))});
        ASSERT_TRUE(pdftoppm.waitForFinished(60000));
        EXPECT_EQ(pdftoppm.exitCode(), 0);
    }
}

TEST_F(PrintedDocumentsTest, TheCheckOutStatementListsTheDepositsPaidDuringTheTenancy)
{
    const auto html = print(QStringLiteral("Check-out"), 14);
    ASSERT_TRUE(html) << html.error().toStdString();
    EXPECT_TRUE(html->contains(QStringLiteral("其中中途补交押金</td><td align=\"right\">500</td>"))) << html->toStdString();
    EXPECT_TRUE(html->contains(QStringLiteral("2024-03-05 500.00元")));
}

// Searching a receipt finds its words, and the radicals that look like them are not in the text.
TEST_F(PrintedDocumentsTest, AReceiptsTextLayerCarriesTheIdeographs)
{
    for (const auto& [document, id, words] :
         {std::tuple{"zj1", 12, QStringList{QStringLiteral("租金"), QStringLiteral("合计金额"), QStringLiteral("收款人")}},
          std::tuple{"sd1", 11, QStringList{QStringLiteral("水电费"), QStringLiteral("收款人"), QStringLiteral("青禾")}}}) {
        const auto html = print(QString::fromLatin1(document), id);
        ASSERT_TRUE(html) << html.error().toStdString();
        const QString text = pdfText(pdfOf(QString::fromLatin1(document), *html));
        for (const QString& word : words)
            EXPECT_TRUE(text.contains(word)) << document << ": " << word.toStdString() << " in\n" << text.toStdString();
        // U+2E80–U+2FDF are the CJK Radicals Supplement and Kangxi Radicals blocks, whose
        // characters look like ideographs but are different code points; if they were in the text,
        // a search for the real words would miss.
        EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF; }))
            << document << ": " << text.toStdString();
    }
}
