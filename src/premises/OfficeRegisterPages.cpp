/*
 * Builds the descriptions of the office-register code-table pages. Each page pairs a record kind,
 * which is also the flag value its listing filters on, with grid columns, entry-form fields, the
 * field that first takes focus, the required fields and a noun. Per-page switches and a defaults
 * callback that fills a newly added row are set on top of that. The helpers in the anonymous
 * namespace turn UTF-8 captions into GridColumn, CodeTableField and RequiredField values. page()
 * derives the listing query and marks the page as an office-register page, and
 * officeRegisterPages() returns the eleven pages in the order they are built.
 */
#include "premises/CodeTablePages.h"

#include "data/Dataset.h"
#include "framework/Clock.h"
#include "runtime/ModuleCodes.h"

#include <QAnyStringView>

namespace {
using F = GridColumn::Format;
using K = CodeTableField::Kind;

// Captions are Chinese literals, so they are decoded as UTF-8. Field names go through
// QAnyStringView, so both literals and QStrings are accepted. text, date and check differ only in
// the column format.
GridColumn text(QAnyStringView field, const char* caption) { return {field.toString(), QString::fromUtf8(caption)}; }
GridColumn date(QAnyStringView field, const char* caption) { return {field.toString(), QString::fromUtf8(caption), F::Date}; }
GridColumn check(QAnyStringView field, const char* caption) { return {field.toString(), QString::fromUtf8(caption), F::Check}; }
// Every page below uses this helper for its first grid column, so each grid has a Count footer
// captioned "记录数：" under that column.
GridColumn counted(QAnyStringView field, const char* caption)
{
    return {field.toString(), QString::fromUtf8(caption), F::Text, GridColumn::Footer::Count, QStringLiteral("记录数：")};
}
// Fields are plain Text unless a kind is given, for example Date, Check, Memo, or the Shown
// variants on pages where a column is displayed but not typed.
CodeTableField field(const char* label, QAnyStringView column, K kind = K::Text)
{
    return {QString::fromUtf8(label), column.toString(), kind};
}
RequiredField required(const char* label, QAnyStringView column) { return {QString::fromUtf8(label), column.toString()}; }

// The query puts the table name and the kind into a fixed form. For example, kind 88 on "baseinfo"
// gives "select * from baseinfo where flag = 88 order by id". Pages that share a table and kind
// therefore list the same rows.
CodeTablePage page(int code, int kind, const char* title, const char* table, QList<GridColumn> columns, QList<CodeTableField> fields,
                   const char* firstField, QList<RequiredField> needed, const char* noun)
{
    CodeTablePage made{code,
                       kind,
                       QString::fromUtf8(title),
                       QStringLiteral("select * from %1 where flag = %2 order by id").arg(QString::fromLatin1(table)).arg(kind),
                       std::move(columns),
                       std::move(fields),
                       QString::fromLatin1(firstField),
                       std::move(needed),
                       QString::fromUtf8(noun)};
    // Set on every page made here; no other switch is set by page() itself.
    made.officeRegister = true;
    return made;
}

QDate today() { return Clock::today(); }

// The text a new weekly report starts from.
QString weeklyTemplate()
{
    // Each heading is followed by three CRLF breaks, which leaves two empty lines to write in. The
    // closing "其他：" gets a single CRLF.
    const QString breaks = QStringLiteral("\r\n\r\n\r\n");
    return QStringLiteral("租户动态分析:(欠租金和管理费/欠薪/生产情况/设备投入等)") + breaks +
           QStringLiteral("本周日常工作完成情况:(保洁/安全管理/设备设施情况/事务处理等)") + breaks + QStringLiteral("其他：\r\n");
}
} // namespace

namespace CodeTablePages {

QList<CodeTablePage> officeRegisterPages()
{
    // Kind 88 in baseinfo. The unit number column "code" is Shown rather than typed, focus starts
    // on the customer name (expand1), and the unit number is the only required field.
    CodeTablePage fitOut = page(ModuleCode::FitOutDeposits, 88, "装修押金收入输入框", "baseinfo",
                                {counted("code", "房号"), text("expand1", "客户名称"), text("expand3", "金额"), date("expand9", "登记日期"),
                                 check("expand11", "已退回")},
                                {field("房号", "code", K::Shown), field("客户名称", "expand1"), field("金额", "expand3", K::NumberText),
                                 field("登记日期", "expand9", K::Date), field("已退回", "expand11", K::Check), field("详细说明", "expand20", K::Memo)},
                                "expand1", {required("房号", "code")}, "装修押金");
    // This page and the inspection page are the only ones that set picksUnit, and both clear
    // takesUnitOffice and show "code" as a Shown field.
    fitOut.picksUnit = true;
    fitOut.takesUnitOffice = false;
    // A new deposit starts dated today with the amount "0" as text, matching the NumberText kind
    // of expand3. The second argument is ignored.
    fitOut.defaults = [](Dataset& row, const QString&) {
        row.setField(QStringLiteral("expand9"), today());
        row.setField(QStringLiteral("expand3"), QStringLiteral("0"));
    };

    // Kind 33. Four fields are required: company name, service title, contact and telephone. Focus
    // starts on the name.
    CodeTablePage companies = page(ModuleCode::ServiceCompanies, 33, "服务公司输入框", "baseinfo",
                                   {counted("name", "公司名称"), text("expand1", "服务标题"), text("expand2", "联系人"), text("expand3", "联系电话"),
                                    text("expand4", "公司地址"), text("expand5", "提成（%）"), text("expand6", "介绍人"), text("expand7", "登记人"),
                                    date("expand9", "登记日期")},
                                   {field("公司名称", "name"), field("服务标题", "expand1"), field("联系人", "expand2"), field("联系电话", "expand3"),
                                    field("公司地址", "expand4"), field("物业提成（%）", "expand5"), field("介绍人", "expand6"),
                                    field("登记人", "expand7"), field("登记日期", "expand9", K::Date), field("服务内容", "expand20", K::Memo)},
                                   "name",
                                   {required("公司名称", "name"), required("服务标题", "expand1"), required("联系人", "expand2"),
                                    required("联系电话", "expand3")},
                                   "服务公司");
    // Only the registration date is filled. The tenant-changes page reuses this same callback.
    companies.defaults = [](Dataset& row, const QString&) { row.setField(QStringLiteral("expand9"), today()); };

    // Kind 69. The notice title lives in "code", and the only required field is the title,
    // labelled "公告".
    CodeTablePage notices = page(ModuleCode::Notices, 69, "公告输入框", "baseinfo",
                                 {counted("code", "公告标题"), text("expand1", "发布部门"), text("name", "发布人"), date("expand15", "登记日期"),
                                  date("expand16", "有效截止日期")},
                                 {field("公告标题", "code"), field("发布部门", "expand1"), field("发布人", "name"),
                                  field("登记日期", "expand15", K::Date), field("有效截止日期", "expand16", K::Date),
                                  field("公告内容", "expand20", K::Memo)},
                                 "code", {required("公告", "code")}, "公告");
    // Registration and expiry dates both start as today, so the validity period has to be moved
    // forward by hand.
    notices.defaults = [](Dataset& row, const QString&) {
        row.setField(QStringLiteral("expand15"), today());
        row.setField(QStringLiteral("expand16"), today());
    };

    // Kind 85 in baseinfo1. The grid shows approval columns (expand1, expand10, memo2, expand11)
    // that the form does not offer, so on this page they are only displayed.
    CodeTablePage requests = page(ModuleCode::WorkRequests, 85, "工作情况输入框", "baseinfo1",
                                  {counted("code", "工作标题"), text("name", "起草人"), text("expand2", "请示领导"), date("expand9", "登记日期"),
                                   text("expand1", "审批人"), date("expand10", "审批日期"), text("memo2", "审批结果"), check("expand11", "已审批")},
                                  {field("工作标题", "code"), field("起草人", "name", K::Shown), field("请示领导", "expand2"),
                                   field("登记日期", "expand9", K::Date), field("工作内容", "memo1", K::Memo)},
                                  "code", {required("工作标题", "code")}, "工作情况信息");
    // The approved check column and its message are set only on this page. The task page copies
    // this page's defaults but not these two members.
    requests.refusedWhenSet = QStringLiteral("expand11");
    requests.refusal = QStringLiteral("该工作已经审批,不能进行修改!");
    // A new request is dated today, and "name" takes the string passed as the second argument. The
    // form shows that field as Shown, so it is not typed over.
    requests.defaults = [](Dataset& row, const QString& me) {
        row.setField(QStringLiteral("expand9"), today());
        row.setField(QStringLiteral("name"), me);
    };

    // Kind 59. Five fields share the label "联系电话" but are stored in different columns (expand2,
    // expand4, expand18, zdb, expand23), each following the role it belongs to.
    CodeTablePage principals = page(
        ModuleCode::Principals, 59, "委托人登记输入框", "baseinfo",
        {counted("name", "委托人名称"), text("expand2", "联系电话"), date("expand9", "登记日期"), text("expand1", "地址")},
        {field("委托人名称", "name"), field("地址", "expand1"), field("联系电话", "expand2"), field("法定代表人", "expand3"),
         field("联系电话", "expand4"), field("租赁事务负责人", "expand5"), field("联系电话", "expand6"), field("财务负责人", "expand7"),
         field("联系电话", "expand18"), field("水电负责人", "expand19"), field("联系电话", "zdb"), field("安全负责人", "expand26"),
         field("联系电话", "expand23"), field("委托管理面积", "expand30"), field("登记日期", "expand9", K::Date),
         field("住宅", "is_field1", K::Check), field("宿舍", "is_field2", K::Check), field("商铺", "is_field3", K::Check),
         field("办公", "is_field4", K::Check), field("详细说明", "expand20", K::Memo)},
        "name", {required("委托人", "name")}, "委托人");
    // Only the registration date is filled on a new principal.
    principals.defaults = [](Dataset& row, const QString&) { row.setField(QStringLiteral("expand9"), today()); };

    // Kind 60. It has two memo fields: the hazards in expand20 and the remedy notes in tp. Focus
    // starts on the customer name (expand5), while only the unit number is required.
    CodeTablePage inspections = page(
        ModuleCode::SafetyInspections, 60, "安全隐患检查和整改情况输入框", "baseinfo",
        {counted("code", "房号"), date("expand9", "登记日期"), text("expand5", "客户名称"), text("expand6", "联系电话"), text("expand1", "员工人数"),
         text("name", "已整改项目"), text("expand2", "检查人姓名"), text("expand3", "检查人身份"), text("expand4", "检查人电话")},
        {field("房号", "code", K::Shown), field("客户名称", "expand5"), field("联系电话", "expand6"), field("员工人数", "expand1"),
         field("已整改项目", "name"), field("检查人姓名", "expand2"), field("检查人身份", "expand3"), field("检查人电话", "expand4"),
         field("登记日期", "expand9", K::Date), field("安全隐患", "expand20", K::Memo), field("整改说明", "tp", K::Memo)},
        "expand5", {required("房号", "code")}, "安全检查");
    inspections.picksUnit = true;
    inspections.takesUnitOffice = false;
    // Only this page names a unit-id column; it uses expand8.
    inspections.unitIdColumn = QStringLiteral("expand8");
    // This page and the weekly-reading page are the only ones with entryAlwaysEnabled set.
    inspections.entryAlwaysEnabled = true;
    inspections.defaults = [](Dataset& row, const QString&) {
        row.setField(QStringLiteral("expand9"), today());
        // A new inspection is dated today and starts with a staff count of "1" as text.
        row.setField(QStringLiteral("expand1"), QStringLiteral("1"));
    };

    // Shared by the entry and reading pages, so both grids list the same four columns.
    const QList<GridColumn> weeklyColumns{counted("code", "岗位"), text("name", "姓名"), date("expand9", "登记日期"),
                                          text("memo1", "本周工作完成情况")};
    // Kind 61 in baseinfo1. The writer fills memo1 to memo4, while the leader's approval (memo5)
    // is ShownMemo here, so it is visible but not editable.
    CodeTablePage weekly = page(ModuleCode::WeeklyReportEntry, 61, "工作周报信息录入", "baseinfo1", weeklyColumns,
                                {field("岗位", "code"), field("姓名", "name"), field("登记日期", "expand9", K::Date),
                                 field("本周工作完成情况", "memo1", K::Memo), field("下周工作计划", "memo2", K::Memo),
                                 field("待协调处理及未完成事项", "memo3", K::Memo), field("详细说明", "memo4", K::Memo),
                                 field("领导审批", "memo5", K::ShownMemo)},
                                "memo1", {required("本周工作完成情况", "memo1")}, "工作周报");
    // Both weekly pages clear exportable; every other page keeps the value CodeTablePage starts
    // with.
    weekly.exportable = false;
    // A new report is dated today, carries the passed name and starts from the template text in
    // memo1. The required check on memo1 therefore already sees text.
    weekly.defaults = [](Dataset& row, const QString& me) {
        row.setField(QStringLiteral("expand9"), today());
        row.setField(QStringLiteral("name"), me);
        row.setField(QStringLiteral("memo1"), weeklyTemplate());
    };
    // Same kind 61 and title as the entry page, so it reads the same rows. The roles are reversed:
    // memo1 to memo4 are ShownMemo, memo5 is the only editable memo, and focus starts there.
    CodeTablePage weeklyReading = page(ModuleCode::WeeklyReports, 61, "工作周报信息录入", "baseinfo1", weeklyColumns,
                                       {field("岗位", "code", K::Shown), field("姓名", "name", K::Shown), field("登记日期", "expand9", K::Shown),
                                        field("本周工作完成情况", "memo1", K::ShownMemo), field("下周工作计划", "memo2", K::ShownMemo),
                                        field("待协调处理及未完成事项", "memo3", K::ShownMemo), field("详细说明", "memo4", K::ShownMemo),
                                        field("领导审批", "memo5", K::Memo)},
                                       "memo5", {required("本周工作完成情况", "memo1")}, "工作周报查看");
    weeklyReading.exportable = false;
    weeklyReading.entryAlwaysEnabled = true;
    // The std::function is copied, so a row added from the reading page also gets today's date,
    // the name and the template.
    weeklyReading.defaults = weekly.defaults;

    // Kind 87. The grid has two columns captioned "执行人" (expand2 and expand1), while the form
    // offers only expand2.
    CodeTablePage tasks = page(ModuleCode::TaskAssignment, 87, "领导下达任务输入框", "baseinfo1",
                               {counted("code", "任务标题"), text("name", "领导"), text("expand2", "执行人"), date("expand9", "登记日期"),
                                text("expand1", "执行人"), date("expand10", "执行日期"), text("memo2", "执行结果"), check("expand11", "已执行")},
                               {field("任务标题", "code"), field("领导", "name"), field("执行人", "expand2"), field("登记日期", "expand9", K::Date),
                                field("任务内容", "memo1", K::Memo)},
                               "code", {required("任务标题", "code")}, "领导任务信息");
    // Copied from the work-request page: the registration date is today and "name" is the passed
    // string.
    tasks.defaults = requests.defaults;

    // Kind 89. Focus starts on expand1, which is also the first form field, even though the title
    // in "code" is the only required field.
    CodeTablePage sheets = page(ModuleCode::ContactSheets, 89, "工作联系单输入框", "baseinfo1",
                                {counted("code", "主题"), text("expand2", "拟文人"), date("expand9", "登记日期"), text("expand1", "拟文部门"),
                                 text("expand4", "收文人"), text("expand3", "办文部门"), date("expand10", "反馈日期"), text("expand5", "事由")},
                                {field("拟文部门", "expand1"), field("拟文人", "expand2"), field("办文部门", "expand3"), field("收文人", "expand4"),
                                 field("主题", "code"), field("事由", "expand5"), field("登记日期", "expand9", K::Date),
                                 field("反馈日期", "expand10", K::Date), field("办事内容", "memo1", K::Memo), field("工作要求", "memo2", K::Memo),
                                 field("跟踪结果反馈", "memo3", K::Memo)},
                                "expand1", {required("主题", "code")}, "工作联系单");
    // Registration and feedback dates both start as today.
    sheets.defaults = [](Dataset& row, const QString&) {
        row.setField(QStringLiteral("expand9"), today());
        row.setField(QStringLiteral("expand10"), today());
    };

    // Kind 99. The change type is stored in "code", and the customer name is both the focus field
    // and the only required field.
    CodeTablePage changes = page(ModuleCode::TenantChanges, 99, "客户异动信息输入框", "baseinfo",
                                 {counted("name", "客户名称"), text("code", "异动类型"), text("expand1", "房号"), text("expand2", "负责人"),
                                  text("expand3", "联系电话"), date("expand9", "登记日期")},
                                 {field("客户名称", "name"), field("异动类型", "code"), field("房号", "expand1"), field("负责人", "expand2"),
                                  field("联系电话", "expand3"), field("登记日期", "expand9", K::Date), field("详细说明", "expand20", K::Memo)},
                                 "name", {required("客户名称", "name")}, "客户异动");
    // Reuses the service-company callback, so only the registration date is filled.
    changes.defaults = companies.defaults;

    // The two weekly pages stay adjacent and share kind 61, but they appear under different module
    // codes.
    return {fitOut, companies, notices, requests, principals, inspections, weekly, weeklyReading, tasks, sheets, changes};
}

} // namespace CodeTablePages
