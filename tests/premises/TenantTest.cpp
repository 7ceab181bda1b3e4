/*
 * Covers tenant records, which are `baseinfo` rows with flag 2; `istrue` marks a tenant as active.
 * The tests cover the ID-card path, where `CardHolder` builds and parses the fixed-width base
 * message, `FolderCardReader` reads `basemsg.bin` and `photo.bmp` from a folder, and `Tfrm_sfz` or
 * `TenantRegister::createFromCard` saves the tenant and copies the photo. The `TfrmClient`
 * register is tested for entering, ID decoding and retiring tenants, and `TenantRegister::search`
 * for wildcard handling. Further tests cover the tenant and unit pickers, importing spreadsheets
 * and CSV through `TfrmClient_dr`, and the tenant file window. `TenantEditor` is also run directly
 * on a `Dataset`, with no window, for decoding and blacklist checks.
 */
#include "admin/EstateBuilder.h"
#include "TestDatabase.h"
#include "WindowTest.h"
#include "Workbooks.h"
#include "data/Dataset.h"
#include "framework/Messages.h"
#include "framework/TextCodec.h"
#include "framework/XlsxExport.h"
#include "premises/CardReader.h"
#include "premises/CodeTableEditor.h"
#include "premises/CodeTablePages.h"
#include "premises/IdNumber.h"
#include "premises/TenantImport.h"
#include "premises/TenantRegister.h"
#include "premises/ui/TfrmClient.h"
#include "premises/ui/TfrmClient1.h"
#include "premises/ui/TfrmClient_dr.h"
#include "premises/ui/TfrmSel_client.h"
#include "premises/ui/TfrmSel_fw.h"
#include "premises/ui/Tfrm_sfz.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace {
// One fixed card holder, given in the struct's member order.
CardHolder sampleHolder()
{
    return {QStringLiteral("张三丰"), QStringLiteral("男"), QStringLiteral("汉"), QStringLiteral("19491231"),
            QStringLiteral("湖北省十堰市武当山特区紫霄宫"), QStringLiteral("11010519491231002X"), QStringLiteral("十堰市公安局")};
}
} // namespace

class TenantTest : public WindowTest {
protected:
    // A card in the reader's folder: base message and photo.
    QString insertCard()
    {
        // Writes a card into `dir`/card as the reader expects it: the base message from
        // `toBaseMessage`, plus a 102×126 solid-colour BMP photo.
        const QString folder = dir.filePath(QStringLiteral("card"));
        QDir().mkpath(folder);
        QFile message(folder + QStringLiteral("/basemsg.bin"));
        EXPECT_TRUE(message.open(QIODevice::WriteOnly));
        message.write(sampleHolder().toBaseMessage());
        QImage photo(102, 126, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        EXPECT_TRUE(photo.save(folder + QStringLiteral("/photo.bmp")));
        return folder;
    }
    std::unique_ptr<Tfrm_sfz> cardWindow(const QString& folder)
    {
        // The window takes ownership of a reader that reads from the given folder, with the app
        // folder passed in as well.
        return std::make_unique<Tfrm_sfz>(*dm, std::make_unique<FolderCardReader>(folder, dm->AppDir()));
    }
    void writeSheet(const QString& path, const QList<QVariantList>& rows)
    {
        QString error;
        // Every sheet gets the three import headings: customer name, contact and phone.
        ASSERT_TRUE(XlsxExport::write(path, {QStringLiteral("客户名称"), QStringLiteral("联系人"), QStringLiteral("联系电话")},
                                      rows, &error));
    }
};

TEST_F(TenantTest, TheCardMessageKeepsItsFixedWidthFields)
{
    // Round-trips through the fixed-width message.
    const CardHolder holder = CardHolder::fromBaseMessage(sampleHolder().toBaseMessage());
    EXPECT_EQ(holder.name, QStringLiteral("张三丰"));
    EXPECT_EQ(holder.idNumber, QStringLiteral("11010519491231002X"));
    EXPECT_EQ(holder.birthText(), QStringLiteral("1949-12-31"));
    // The native place comes from the address's leading province: "湖北省…" gives 湖北. An empty holder
    // gives nothing, and so does an address such as "北京市…" that has no 省.
    EXPECT_EQ(holder.nativePlace(), QStringLiteral("湖北"));
    EXPECT_EQ(CardHolder{}.nativePlace(), QString());
    CardHolder noProvince = holder;
    noProvince.address = QStringLiteral("北京市朝阳区");
    EXPECT_EQ(noProvince.nativePlace(), QString());
}

TEST_F(TenantTest, SavingAReadCardCreatesTheTenantAndKeepsThePhoto)
{
    // The image folder is removed first, so the existence check below proves that this save wrote
    // the photo.
    QDir(dm->AppDir() + QStringLiteral("image")).removeRecursively();
    auto window = cardWindow(insertCard());
    window->show();
    ASSERT_TRUE(window->readCard());
    EXPECT_EQ(window->shown(QStringLiteral("birth")), QStringLiteral("1949-12-31"));
    EXPECT_EQ(window->shown(QStringLiteral("native")), QStringLiteral("湖北"));
    // The phone is typed with spaces around it and is stored trimmed.
    window->phoneEdit()->setText(QStringLiteral(" 13900001111 "));
    window->companyEdit()->setText(QStringLiteral("武当贸易"));
    ASSERT_TRUE(window->saveTenant());
    ASSERT_TRUE(window->savedTenant().has_value());
    EXPECT_GT(window->savedTenant()->id, 15);
    EXPECT_EQ(window->savedTenant()->name, QStringLiteral("张三丰"));
    // A new tenant's code is expected to equal its id written as text.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2 and istrue = true and name = '张三丰' and "
                                   "expand4 = '13900001111' and expand3 = '武当贸易' and expand9 = '1949-12-31' and "
                                   "expand8 = 1 and code = cast(id as text)")),
                1);
    // The photo is copied to image/<ID number>.bmp, and that path is stored in `tp`.
    const QString photo = dm->AppDir() + QStringLiteral("image/11010519491231002X.bmp");
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_EQ(dm->db().scalar(QStringLiteral("select tp from baseinfo where flag = 2")).toString(), photo);
}

TEST_F(TenantTest, ACardNumberThatIsNoIdNumberNamesNoFile)
{
    CardHolder holder = sampleHolder();
    // Path-like strings, a number one character short, and an empty string must all be refused
    // with an error that names the ID number, before any file is written.
    for (const char* number : {"../../../tmp/evil", "11010519491231002X/..", "1101051949123100", ""}) {
        holder.idNumber = QString::fromLatin1(number);
        const Result<int> saved = TenantRegister::createFromCard(dm->db(), holder, {}, QString(), dm->AppDir(),
                                                                 dir.filePath(QStringLiteral("none.bmp")));
        EXPECT_FALSE(saved.ok()) << number;
        EXPECT_TRUE(saved.error().contains(QStringLiteral("身份证号码"))) << number;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2")), 0);
}

TEST_F(TenantTest, SearchesTakePercentAndUnderscoreLiterally)
{
    // Each id is 100 plus the number of tenants so far, so they run 100 to 104. The names contain
    // %, _ and a backslash.
    for (const char* name : {"甲公司", "五成%公司", "A_B公司", "AxB公司", "C\\D公司"})
        ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, name, istrue) values (%1, 2, '%2', true)")
                                         .arg(100 + count(QStringLiteral("select count(*) from baseinfo where flag = 2")))
                                         .arg(QString::fromUtf8(name))));
    const auto found = [this](const char* text) {
        Dataset tenants(dm->db());
        EXPECT_TRUE(tenants.open(TenantRegister::search(QString::fromUtf8(text), QString())));
        return tenants.rowCount();
    };
    // Each special character matches only the name that actually contains it: "_" must not match
    // AxB公司. The plain "公司" matches all five names.
    EXPECT_EQ(found("%"), 1);
    EXPECT_EQ(found("_"), 1);
    EXPECT_EQ(found("\\"), 1);
    EXPECT_EQ(found("公司"), 5);
}

TEST_F(TenantTest, ClosingTheCardWindowWithoutSavingReturnsNobody)
{
    auto window = cardWindow(insertCard());
    window->show();
    // The card is read, but the window is closed without saving.
    window->readCard();
    window->close();
    EXPECT_FALSE(window->savedTenant().has_value());
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2")), 0);

    // The folder does not exist, so nothing is read and the save is refused because the name is
    // empty.
    auto empty = cardWindow(dir.filePath(QStringLiteral("no-reader")));
    empty->show();
    EXPECT_FALSE(empty->readCard());
    EXPECT_FALSE(empty->saveTenant());
    EXPECT_EQ(messages.last(), QStringLiteral("客户名称不能为空！"));
}

TEST_F(TenantTest, TheRegisterNeedsANameDecodesTheIdNumberAndRetiresTenants)
{
    // The shared region table is loaded so that decoding can fill in the region name.
    RegionTable::shared().LoadRegionCodes(QStringLiteral(LUMINGLU_SOURCE_DIR "/data/regioncode.dat"));
    ProgramValues::current().CurrentModuleCode = 13;
    QStringList actions;
    // The first callback records requested actions, the tenant picker returns nothing, and the
    // third callback does nothing.
    TfrmClient window(*dm, [&actions](const QString& a) { actions << a; }, [](QWidget*) { return std::optional<SelectedTenant>(); }, [](QWidget*) {});
    window.show();
    window.activateWindow();
    // The window must be active for the simulated clicks and key events to reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.button(QStringLiteral("新增")), Qt::LeftButton);
    QTest::mouseClick(window.button(QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("客户名称不能为空!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2")), 0);

    auto* number = static_cast<QLineEdit*>(window.editorOf(QStringLiteral("expand2")));
    number->setFocus();
    // Typing the number and then pressing Tab leaves the field, which fills in the region, sex and
    // birth date from the number.
    QTest::sendKeyEvent(QTest::Click, number, Qt::Key_unknown, QStringLiteral("11010519491231002X"), Qt::NoModifier);
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(window.tenants().text(QStringLiteral("expand5")), QStringLiteral("北京市朝阳区"));
    EXPECT_EQ(window.tenants().text(QStringLiteral("expand1")), QStringLiteral("女"));
    EXPECT_EQ(window.tenants().date(QStringLiteral("expand9")), QDate(1949, 12, 31));
    window.tenants().setField(QStringLiteral("name"), QStringLiteral("李四"));
    window.tenants().setField(QStringLiteral("expand4"), QStringLiteral(" 139 "));
    QTest::mouseClick(window.button(QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2 and name = '李四' and expand4 = '139' and "
                                   "expand8 = 1 and istrue = true")),
              1);

    // Answers yes to the question about retiring the tenant. Retiring keeps the row, clears
    // `istrue` and sets expand16. The row then disappears from both the register and the tenant
    // picker.
    messages.answerNext(true);
    QTest::mouseClick(window.button(QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("是否要注销该客户资料!"));
    EXPECT_EQ(window.tenants().rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2 and istrue = false and expand16 is not null")), 1);
    TfrmSel_client dialog(*dm);
    EXPECT_EQ(dialog.tenants().rowCount(), 0);

    // The company-type button is handed to the action callback as "act_zhlx".
    QTest::mouseClick(window.button(QStringLiteral("企业类型")), Qt::LeftButton);
    EXPECT_EQ(actions, QStringList{QStringLiteral("act_zhlx")});
}

TEST_F(TenantTest, DialogsHandBackTheChoiceOrNothing)
{
    // With default fields, `letUnit` creates unit A#101 let to 甲公司. A vacant unit B#1 is added
    // next to it.
    EstateBuilder build(dm->db());
    build.letUnit({});
    build.vacantUnit(QStringLiteral("B#1"));
    {
        TfrmSel_client tenants(*dm);
        tenants.show();
        // "back" closes the dialog with no choice made. After that, `choose` takes the current
        // row.
        QTest::mouseClick(tenants.findChild<QPushButton*>(QStringLiteral("back")), Qt::LeftButton);
        EXPECT_FALSE(tenants.chosen().has_value());
        tenants.choose();
        ASSERT_TRUE(tenants.chosen().has_value());
        EXPECT_EQ(tenants.chosen()->name, QStringLiteral("甲公司"));
    }
    TfrmSel_fw units(*dm);
    units.show();
    EXPECT_EQ(units.units().rowCount(), 2);
    QTest::mouseClick(units.findChild<QPushButton*>(QStringLiteral("back")), Qt::LeftButton);
    EXPECT_FALSE(units.chosen().has_value());
    // A tenant name that matches no unit filters the unit list down to nothing.
    units.searchEdit(2)->setText(QStringLiteral("无此客户"));
    for (QPushButton* button : units.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("查询显示"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(units.units().rowCount(), 0);
}

TEST_F(TenantTest, OtherIncomeFromAVacantUnitHasNoTenant)
{
    EstateBuilder build(dm->db());
    const int let = build.letUnit({});
    const int vacant = build.vacantUnit(QStringLiteral("B#1"));
    Dataset income(dm->db());
    // Other income is entered through the code-table page for code 17, with the editor working on
    // `income`.
    CodeTableEditor editor(*CodeTablePages::forCode(17), income, {});
    ASSERT_TRUE(Reported(editor.refresh()));
    ASSERT_TRUE(Reported(editor.add(Operator(QStringLiteral("管理员"), {}))));
    editor.unitPicked(let, QStringLiteral("A#101"), QStringLiteral("一号厂区"));
    EXPECT_EQ(income.text(QStringLiteral("expand3")), QStringLiteral("甲公司"));
    // Picking the vacant unit clears the tenant name left by the previous pick, while `bm_id` and
    // `code` follow the new unit.
    editor.unitPicked(vacant, QStringLiteral("B#1"), QStringLiteral("一号厂区"));
    EXPECT_EQ(income.text(QStringLiteral("expand3")), QString());
    EXPECT_EQ(income.integer(QStringLiteral("bm_id")), vacant);
    EXPECT_EQ(income.text(QStringLiteral("code")), QStringLiteral("B#1"));
}

TEST_F(TenantTest, ImportNumbersTheStagedRowsItRefuses)
{
    const QString path = dir.filePath(QStringLiteral("tenants.xlsx"));
    // The rows are a null phone, an empty phone, a row with no name, and a phone given as a
    // number.
    writeSheet(path, {{QStringLiteral("甲公司"), QStringLiteral("张三"), QVariant()},
                      {QStringLiteral("乙公司"), QStringLiteral("李四"), QString()},
                      {QString(), QStringLiteral("无名"), QStringLiteral("123")},
                      {QStringLiteral("丙公司"), QStringLiteral("王五"), 13800138000.0}});
    // The workbook is rewritten so that its only sheet is sheet 2, and import has to find it
    // there.
    ASSERT_TRUE(StoreOnlySheetAsSheet2(path)) << "a workbook whose first sheet was deleted";
    TfrmClient_dr window(*dm);
    ASSERT_TRUE(window.importFile(path));
    EXPECT_EQ(messages.last(), QStringLiteral("数据导入完毕！"));
    // The nameless row is not staged, which leaves three rows.
    EXPECT_EQ(window.staged().rowCount(), 3);
    window.checkAndSave();
    // Refusals are numbered by staged row: 甲公司 and 乙公司 are refused for the missing phone, and 丙公司
    // is saved.
    EXPECT_EQ(window.result(), QStringLiteral("第1条数据，联系电话不能为空！\n第2条数据，联系电话不能为空！\n处理完毕！"));
    // The numeric phone is stored without a decimal part.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2 and istrue = true and name = '丙公司' and "
                                   "expand4 = '13800138000' and expand3 = '王五'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2")), 1);
}

TEST_F(TenantTest, CsvAndBadFilesAreHandled)
{
    const QString csv = dir.filePath(QStringLiteral("tenants.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A GBK CSV with a quoted field that contains a comma; the comma stays inside the name.
    file.write(TextCodec::toGbk(QStringLiteral("客户名称,联系人,联系电话\r\n\"丁公司,分部\",赵六,139\r\n")));
    file.close();
    TfrmClient_dr window(*dm);
    ASSERT_TRUE(window.importFile(csv));
    EXPECT_EQ(window.staged().text(QStringLiteral("glc")), QStringLiteral("丁公司,分部"));

    // The same seeded noise is saved under each extension. The messages are cleared each time so
    // that `last()` belongs to that attempt, and every attempt must fail with the same prompt.
    QByteArray noise(10 * 1024 * 1024, '\0');
    QRandomGenerator generator(11);
    for (char& c : noise)
        c = static_cast<char>(generator.bounded(256));
    for (const char* name : {"noise.xlsx", "noise.xls", "noise.csv", "noise.txt"}) {
        QFile bad(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(noise);
        bad.close();
        messages.shown.clear();
        EXPECT_FALSE(window.importFile(bad.fileName())) << name;
        EXPECT_EQ(messages.last(), QStringLiteral("请选择EXCEL数据表格！")) << name;
    }
}

TEST_F(TenantTest, TheTenantFileShowsUnitTenantAndBills)
{
    EstateBuilder build(dm->db());
    const int unit = build.letUnit({});
    build.reading(unit, 202403, {});
    // Gives the reading row the tenant's name so that it is linked to the tenant.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update cb set lxr = '甲公司'")));
    TfrmClient1 window(*dm);
    ASSERT_EQ(window.tenancies().rowCount(), 1);
    EXPECT_EQ(window.shown(QStringLiteral("unit.code")), QStringLiteral("A#101"));
    EXPECT_EQ(window.shown(QStringLiteral("unit.addr")), QStringLiteral("一号厂区"));
    EXPECT_EQ(window.shown(QStringLiteral("tenant.name")), QStringLiteral("甲公司"));
    EXPECT_EQ(window.shown(QStringLiteral("tenancy.hj")), QStringLiteral("3000"));
    EXPECT_EQ(window.bills().rowCount(), 1);
}

TEST_F(TenantTest, ScreenshotsOfTheRegisterAndTheCardWindow)
{
    EstateBuilder build(dm->db());
    build.letUnit({});
    ProgramValues::current().CurrentModuleCode = 13;
    TfrmClient window(*dm, [](const QString&) {}, [](QWidget*) { return std::optional<SelectedTenant>(); }, [](QWidget*) {});
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmClient.png")));
    auto card = cardWindow(insertCard());
    card->show();
    card->readCard();
    card->phoneEdit()->setText(QStringLiteral("13900001111"));
    QApplication::processEvents();
    EXPECT_TRUE(card->grab().save(screenshotFolder() + QStringLiteral("/Tfrm_sfz.png")));
}

// Tests the editor without any window. The region table is loaded and the active tenants are
// opened before each test. `tenants` is declared before `editor`, so it already exists when the
// editor is constructed with a reference to it.
class TenantEditorTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        RegionTable::shared().LoadRegionCodes(QStringLiteral(LUMINGLU_SOURCE_DIR "/data/regioncode.dat"));
        ASSERT_TRUE(tenants.open(TenantRegister::activeTenants()));
    }
    Dataset tenants{db};
    TenantEditor editor{tenants, QStringLiteral("鹿鸣工业园"), [] {}};
};

// A man's and a woman's number, in both lengths: each decoded field lands in its own column.
TEST_F(TenantEditorTest, AnIdNumberFillsSexBirthDateAndNativePlace)
{
    struct Case {
        const char* number;
        const char* sex;
    };
    for (const Case c : {Case{"320102198705142690", "男"}, Case{"320102198705141583", "女"}, Case{"320102870514127", "男"},
                         Case{"320102870514138", "女"}}) {
        // Each case starts a new row, leaves the number field with `idNumberLeft` to decode it,
        // and cancels at the end so the next case starts clean.
        ASSERT_TRUE(editor.add());
        tenants.setField(QStringLiteral("expand2"), QString::fromLatin1(c.number));
        editor.idNumberLeft();
        EXPECT_EQ(tenants.text(QStringLiteral("expand1")), QString::fromUtf8(c.sex)) << c.number;
        EXPECT_EQ(tenants.date(QStringLiteral("expand9")), QDate(1987, 5, 14)) << c.number;
        EXPECT_EQ(tenants.text(QStringLiteral("expand5")), QStringLiteral("江苏省南京市玄武区")) << c.number;
        editor.cancel();
    }
}

// A tenant the group has blacklisted is saved only when the clerk answers Yes to the question that
// names the entry; the lookup is given the number and the name as typed.
TEST_F(TenantEditorTest, ATenantOnTheGroupsBlacklistIsSavedOnlyOnYes)
{
    QStringList asked;
    // The fourth argument is the blacklist lookup. It records what it is asked and always returns
    // an entry, so every save has to ask the clerk.
    TenantEditor checked{tenants, QStringLiteral("鹿鸣工业园"), [] {}, [&asked](const QString& number, const QString& name) {
                             asked << number + QLatin1Char(' ') + name;
                             return QStringLiteral("赵某：欠租逃走（东区 2024-03-01）");
                         }};
    for (const bool yes : {false, true}) {
        ASSERT_TRUE(checked.add());
        tenants.setField(QStringLiteral("name"), QStringLiteral("赵某"));
        tenants.setField(QStringLiteral("expand2"), QStringLiteral("11010519491231002X"));
        // The scripted answer decides the save: no refuses it and the pending row is cancelled,
        // while yes stores it.
        messages.answerNext(yes);
        EXPECT_EQ(checked.save(Messages::asker()).ok(), yes);
        EXPECT_EQ(messages.last(), QStringLiteral("此客户已列入【鹿鸣庐联盟】黑名单,是否确定要登记？\n赵某：欠租逃走（东区 2024-03-01）"));
        if (!yes)
            checked.cancel();
    }
    // The lookup runs once per save, and only the save answered yes leaves a row.
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("11010519491231002X 赵某")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2 and name = '赵某'")), 1);
}

TEST_F(TenantTest, TheRegisterStaysOnItsTenantWhenItsListIsReadAgain)
{
    // Two tenants are inserted directly, and the register is put on the second, id 802.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, name, istrue) values (801, 2, '甲公司', true), "
                                                "(802, 2, '乙公司', true)")));
    TfrmClient window(*dm, [](const QString&) {}, [](QWidget*) { return std::optional<SelectedTenant>(); }, [](QWidget*) {});
    window.show();
    ASSERT_TRUE(window.tenants().locate(QStringLiteral("id"), 802));
    const int row = window.tenants().currentRow();
    // Showing all reads the list again, and the current record must still be id 802 at the same
    // row.
    window.findChild<QPushButton*>(QStringLiteral("showAll"))->click();
    EXPECT_EQ(window.tenants().integer(QStringLiteral("id")), 802);
    EXPECT_EQ(window.tenants().currentRow(), row);
}
