/*
 * Describes every register the code-table editor serves, each as one CodeTablePage holding its
 * query, grid columns, entry fields, required fields, switches and a defaults callback for new
 * rows. Small helpers build the columns and fields from UTF-8 captions, typeList builds the
 * one-column type lists, and operators() expands the permission table into grid columns and check
 * fields. all() builds the list once on first use, the pages here followed by
 * officeRegisterPages(), and keeps it for the life of the program. forCode hands out pointers into
 * that list, which is why CodeTableEditor can hold a page by reference.
 */
#include "premises/CodeTablePages.h"

#include "data/Dataset.h"
#include "data/columns/BookingDepositColumns.h"
#include "data/columns/BuildingColumns.h"
#include "data/columns/CodeTableColumns.h"
#include "data/columns/EquipmentColumns.h"
#include "data/columns/ExpenseColumns.h"
#include "data/columns/OperatorColumns.h"
#include "data/columns/OtherIncomeColumns.h"
#include "data/columns/TenantEventColumns.h"
#include "framework/Clock.h"
#include "runtime/ModuleCodes.h"

#include <QAnyStringView>

#include <initializer_list>

namespace {
using F = GridColumn::Format;
using K = CodeTableField::Kind;

// A plain text grid column; captions are given as UTF-8 literals.
GridColumn text(QAnyStringView field, const char* caption) { return {field.toString(), QString::fromUtf8(caption)}; }
// A money column whose footer shows the column's sum.
GridColumn money(QAnyStringView field, const char* caption)
{
    return {field.toString(), QString::fromUtf8(caption), F::Money, GridColumn::Footer::Sum};
}
// A column shown in date format.
GridColumn date(QAnyStringView field, const char* caption)
{
    return {field.toString(), QString::fromUtf8(caption), F::Date};
}
// A column shown as a check box, used for the operator permissions.
GridColumn check(QAnyStringView field, const char* caption)
{
    return {field.toString(), QString::fromUtf8(caption), F::Check};
}
// A text column whose footer counts the rows, captioned "记录数：".
GridColumn counted(QAnyStringView field, const char* caption)
{
    return {field.toString(), QString::fromUtf8(caption), F::Text, GridColumn::Footer::Count,
            QStringLiteral("记录数：")};
}
// An entry field, plain text unless a kind is given.
CodeTableField field(const char* label, QAnyStringView column, K kind = K::Text)
{
    return {QString::fromUtf8(label), column.toString(), kind};
}
RequiredField required(const char* label, QAnyStringView column)
{
    return {QString::fromUtf8(label), column.toString()};
}

// The lock holder and lock time columns, appended to the grids of the lockable pages.
QList<GridColumn> lockColumns() { return {text("js_man", "加锁人"), {QStringLiteral("js_date"), QStringLiteral("加锁/解锁时间"), F::DateTime}}; }

// Operator permissions in the order the list shows them, with the entry box's captions.
struct Permission {
    // Either a literal column name or an OperatorColumn constant.
    QAnyStringView column;
    const char* listCaption;
    const char* boxCaption; // nullptr: shown in the list only
};
// Each entry gives one grid check column in this order; the 20 entries with a box caption also get
// a check field in the entry box, so only those count in the operator log's grant and change
// texts.
const Permission Permissions[] = {
    {"is_field3", "操作员管理", "操作员管理"}, {OperatorColumn::MayUseConsole, "控制台", "控制台"},
    {OperatorColumn::MayEditTenants, "客户资料", "客户资料"},     {"is_field4", "月收费报表", "月收费报表"},
    {"isby8", "信息综合查询", nullptr},        {OperatorColumn::MayBrowse, "数据浏览", "数据浏览"},
    {OperatorColumn::MaySeeToday, "今天情况", "今天情况"},     {OperatorColumn::MayCorrectCharges, "费用纠正", "费用纠正"},
    {OperatorColumn::MayEditUnits, "房屋信息", "房屋信息"},     {"is_field1", "每月水电结算", "每月水电结算"},
    {"is_field2", "租户交钱", "租户交钱"},    {"isby2", "其他收入", "其他收入"},
    {"isby4", "其他支出", "其他支出"},        {"isby5", "客户事件", "客户事件"},
    {"isby7", "订房登记", "订房登记"},        {"isby9", "日收费报表", "日收费报表"},
    {"isby21", "公告管理", "公告管理"},       {"isby22", "领导任务下达", "领导任务下达"},
    {"isby23", "工作审批", "工作审批"},       {"isby24", "工作周报查看", "工作周报查看"},
    {"isby25", "房屋信息强行变更", "房屋强行变更"}, {"isby1", "盈利分析图解", nullptr},
    {"isby26", "短信群发收费通知", nullptr},
};

// A one-column page for a type list: the code column is the first field, counted in the grid and
// required. The label becomes the unique label, so each save goes through the uniqueness test.
CodeTablePage typeList(int code, int kind, const char* title, const char* label, const char* noun,
                       const char* requiredLabel, const char* statement)
{
    return {code,
            kind,
            QString::fromUtf8(title),
            QString::fromUtf8(statement),
            {counted("code", "类型名称")},
            {field("类型名称", "code")},
            QStringLiteral("code"),
            {required(requiredLabel, "code")},
            QString::fromUtf8(noun),
            QString::fromUtf8(label)};
}

// The operators' page: login code and password first, then one grid column per permission and one
// check field per permission with a box caption.
CodeTablePage operators()
{
    CodeTablePage page{ModuleCode::Operators,
                       9,
                       QStringLiteral("操作员输入框"),
                       QStringLiteral("select *, case when coalesce(expand1, '') = '' then '' else '******' end as "
                                      "pwmask from baseinfo where flag = 9 order by id"),
                       {counted("code", "操作员"), text("pwmask", "密码")},
                       {field("操作员", "code"), field("密码", OperatorColumn::Password, K::Password)},
                       QStringLiteral("code"),
                       {required("操作员", "code")},
                       QStringLiteral("操作员"),
                       QStringLiteral("操作员")};
    // Appended after the first two columns and fields, keeping the table's order.
    for (const Permission& permission : Permissions) {
        page.columns << check(permission.column, permission.listCaption);
        if (permission.boxCaption)
            page.fields << field(permission.boxCaption, permission.column, K::Check);
    }
    // Clears a fixed set of flag columns to false on a new operator; no isby column is in this
    // list.
    page.defaults = [](Dataset& row, const QString&) {
        for (QAnyStringView column : std::initializer_list<QAnyStringView>{OperatorColumn::MayUseConsole, OperatorColumn::MayBrowse, OperatorColumn::MaySeeToday, OperatorColumn::MayEditTenants, OperatorColumn::MayCorrectCharges, OperatorColumn::MayEditUnits, "is_field1",
                                   "is_field2", "is_field3", "is_field4", "is_field5", "is_field6"})
            row.setField(column.toString(), false);
    };
    return page;
}

// Builds this file's pages; their order is the order all() yields.
QList<CodeTablePage> buildPages()
{
    // Called inside each defaults callback, so a new row gets the day it is added, not the day the
    // list was built.
    const auto today = [] { return Clock::today(); };

    // Booking deposits: the amount may be negative, since an offset writes the negated amount as a
    // row of the same kind.
    CodeTablePage deposits{ModuleCode::Reservations,
                           29,
                           QStringLiteral("订金输入框"),
                           QStringLiteral("select * from baseinfo where flag = 29 order by expand9, id"),
                           {counted(BookingDepositColumn::Office, "管理处"), text("name", "定房人"), text(BookingDepositColumn::Phone, "联系电话"),
                            text("code", "预定房号"), money(BookingDepositColumn::Amount, "金额"), date(BookingDepositColumn::Date, "登记日期")},
                           {field("定房人", "name"), field("联系电话", BookingDepositColumn::Phone), field("金额", BookingDepositColumn::Amount, K::SignedNumber),
                            field("登记日期", BookingDepositColumn::Date, K::Date), field("预定房号", "code", K::Shown),
                            field("详细说明", CodeTableColumn::Details, K::Memo)},
                           QStringLiteral("name"),
                           {required("定房人", "name"), required("房号", "code")},
                           QStringLiteral("订房")};
    // No unique label is set, so deposits are saved by a plain post and reopen.
    deposits.amountInWords = true;
    deposits.picksUnit = true;
    deposits.offsets = true;
    deposits.printButton = QStringLiteral("打印定金单");
    deposits.printDocument = QStringLiteral("Deposit");
    // A new deposit starts at 0 and today's date.
    deposits.defaults = [today](Dataset& row, const QString&) {
        row.setField(BookingDepositColumn::Amount, 0.0);
        row.setField(BookingDepositColumn::Date, today());
    };

    // Other income, kind 8, the kind CodeTableEditor checks before looking up the tenant when a
    // unit is picked.
    CodeTablePage income{ModuleCode::OtherIncome,
                         8,
                         QStringLiteral("其它收入输入框"),
                         QStringLiteral("select * from baseinfo where flag = 8 order by expand9, id"),
                         {counted("code", "房号"), text(OtherIncomeColumn::TenantName, "客户名称"), text(OtherIncomeColumn::TypeName, "收入类型"),
                          money(OtherIncomeColumn::Amount, "金额"), date(OtherIncomeColumn::Received, "收费日期"), text(CodeTableColumn::Details, "详细说明")},
                         {field("房号", "code", K::Shown), field("客户名称", OtherIncomeColumn::TenantName, K::Shown),
                          field("金额", OtherIncomeColumn::Amount, K::Number), {QStringLiteral("收入类型"), QStringLiteral("main_tree"), K::TypeLookup, {}, 114},
                          field("收费日期", OtherIncomeColumn::Received, K::Date), field("加锁人", "js_man", K::Shown),
                          field("详细说明", CodeTableColumn::Details, K::Memo)},
                         OtherIncomeColumn::Amount,
                         {required("收入类型", "main_tree")},
                         QStringLiteral("其它收入")};
    // Lock columns go after the six listed columns.
    income.columns << lockColumns();
    income.amountInWords = true;
    income.picksUnit = true;
    income.lockable = true;
    income.printButton = QStringLiteral("打印其他收入");
    income.printDocument = QStringLiteral("Other");
    // On save the chosen type's text is copied into this column, so the grid can show it.
    income.typeTextColumn = OtherIncomeColumn::TypeName;
    // The operator's name goes to the office column first; picking a unit replaces it with the
    // unit's office, because the page takes the unit office.
    income.defaults = [today](Dataset& row, const QString& me) {
        row.setField(OtherIncomeColumn::Received, today());
        row.setField(OtherIncomeColumn::Amount, 0.0);
        row.setField(OtherIncomeColumn::Office, me);
    };

    // Tenant events: the left join adds the tenant's name from the kind-2 row whose id is in
    // expand8, empty when there is none.
    CodeTablePage events{ModuleCode::TenantEvents,
                         10,
                         QStringLiteral("客户事件输入框"),
                         QStringLiteral("select a.*, b.name as khname from baseinfo a left join baseinfo b on "
                                        "b.id = a.expand8 and b.flag = 2 where a.flag = 10 order by a.expand9, a.id"),
                         {counted("khname", "客户名称"), text("code", "事件标题"), date(TenantEventColumn::Date, "登记日期"),
                          text(CodeTableColumn::Details, "详细说明")},
                         {field("事件标题", "code"), field("登记日期", TenantEventColumn::Date, K::Date),
                          field("详细说明", CodeTableColumn::Details, K::Memo)},
                         QStringLiteral("code"),
                         {required("事件标题", "code")},
                         QStringLiteral("客户事件")};
    // A new event is dated today.
    events.defaults = [today](Dataset& row, const QString&) { row.setField(TenantEventColumn::Date, today()); };

    // Buildings: the two type columns are fixed choice lists, and the unique label makes each save
    // go through the uniqueness test.
    CodeTablePage buildings{ModuleCode::Buildings,
                            16,
                            QStringLiteral("房屋楼栋输入框"),
                            QStringLiteral("select * from baseinfo where flag = 16 order by expand4"),
                            {counted(BuildingColumn::Number, "楼栋号"), text(BuildingColumn::LettingType, "出租类型"), text("tp1", "房屋类型"),
                             text("code", "房屋地址")},
                            {field("房屋地址", "code"), field("楼栋号", BuildingColumn::Number),
                             {QStringLiteral("出租类型"), BuildingColumn::LettingType, K::Choice,
                              {QStringLiteral("房屋出租"), QStringLiteral("商铺出租")}},
                             {QStringLiteral("房屋类型"), QStringLiteral("tp1"), K::Choice,
                              {QStringLiteral("住宅"), QStringLiteral("商住楼"), QStringLiteral("商铺"), QStringLiteral("民房"),
                               QStringLiteral("写字楼"), QStringLiteral("厂房"), QStringLiteral("宿舍")}}},
                            BuildingColumn::Number,
                            {required("楼栋号", BuildingColumn::Number), required("房屋类型", "tp1"), required("出租类型", BuildingColumn::LettingType),
                             required("房屋地址", "code")},
                            QStringLiteral("房屋地址"),
                            QStringLiteral("楼栋号")};
    // A new building starts with the first letting choice.
    buildings.defaults = [](Dataset& row, const QString&) { row.setField(BuildingColumn::LettingType, QStringLiteral("房屋出租")); };

    // Other expenses: the type drop-down offers the rows of kind 22, the expense types list below.
    CodeTablePage expenses{ModuleCode::Expenses,
                           23,
                           QStringLiteral("其他支出输入框"),
                           QStringLiteral("select * from baseinfo where flag = 23 order by expand9, id"),
                           {counted("name", "支出标题"), text(ExpenseColumn::TypeName, "支出类型"), money(ExpenseColumn::Amount, "金额"),
                            date(ExpenseColumn::Spent, "支出日期"), text(CodeTableColumn::Details, "详细说明")},
                           {field("支出标题", "name"),
                            {QStringLiteral("支出类型"), QStringLiteral("main_tree"), K::TypeLookup, {}, 22},
                            field("金额", ExpenseColumn::Amount, K::Number), field("支出日期", ExpenseColumn::Spent, K::Date),
                            field("加锁人", "js_man", K::Shown), field("详细说明", CodeTableColumn::Details, K::Memo)},
                           QStringLiteral("name"),
                           {required("支出", "name"), required("支出类型", "main_tree")},
                           QStringLiteral("支出信息")};
    // Lockable like other income, with the same lock columns in the grid.
    expenses.columns << lockColumns();
    expenses.amountInWords = true;
    expenses.lockable = true;
    expenses.printButton = QStringLiteral("打印其他支出");
    expenses.printDocument = QStringLiteral("Other1");
    expenses.typeTextColumn = ExpenseColumn::TypeName;
    // The entering operator's name is stored on a new expense, with a zero amount and today's
    // date.
    expenses.defaults = [today](Dataset& row, const QString& me) {
        row.setField(ExpenseColumn::Amount, 0.0);
        row.setField(ExpenseColumn::Spent, today());
        row.setField(ExpenseColumn::EnteredBy, me);
    };

    // Equipment: the price is typed as text in the name column and checked as a non-negative
    // number.
    CodeTablePage equipment{ModuleCode::Equipment,
                            112,
                            QStringLiteral("设备信息输入框"),
                            QStringLiteral("select * from baseinfo where flag = 112 order by id"),
                            {counted("code", "设备名称"), text("name", "单价")},
                            {field("设备名称", "code"), field("单价", "name", K::NumberText), field("详细说明", CodeTableColumn::Details, K::Memo)},
                            QStringLiteral("code"),
                            {required("设备名称", "code")},
                            QStringLiteral("设备信息")};
    // A new equipment row starts with a zero amount.
    equipment.defaults = [](Dataset& row, const QString&) { row.setField(EquipmentColumn::Amount, 0.0); };

    // The order here is the order of all(), so for a repeated code forCode returns the earliest
    // page.
    return {
        deposits,
        typeList(ModuleCode::EnterpriseTypes, 115, "企业类型输入框", "企业类型", "企业类型", "企业类型名称",
                 "select * from baseinfo where flag = 115 order by id"),
        income,
        events,
        operators(),
        typeList(ModuleCode::UnitTypes, 13, "房屋类型输入框", "房屋类型", "房屋类型", "房屋类型",
                 "select * from baseinfo where flag = 13 order by id"),
        buildings,
        typeList(ModuleCode::ExpenseTypes, 22, "支出类型输入框", "支出类型", "支出类型", "支出类型",
                 "select * from baseinfo where flag = 22 order by id"),
        expenses,
        equipment,
        typeList(ModuleCode::IncomeTypes, 114, "其他收入类型输入框", "其他收入类型", "其他收入类型", "其他收入类型",
                 "select * from baseinfo where flag = 114 order by id"),
    };
}
} // namespace

namespace CodeTablePages {

// Built once on first call and kept for the program's life; the pages here come before the office
// register pages.
const QList<CodeTablePage>& all()
{
    static const QList<CodeTablePage> pages = buildPages() + officeRegisterPages();
    return pages;
}

// A linear search returning the first page with the code; the pointer stays valid because the list
// never changes.
const CodeTablePage* forCode(int code)
{
    for (const CodeTablePage& page : all()) {
        if (page.code == code)
            return &page;
    }
    return nullptr;
}

} // namespace CodeTablePages
