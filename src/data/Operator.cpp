/*
 * Maps each permission to a yes/no column of the operator's baseinfo row and to its caption, and
 * builds operators from that map. read looks up the row with flag 9 and the given id, takes its
 * display name or else its trimmed login name, and grants each permission whose column reads true.
 * The system login is given every permission instead. require turns a missing permission into a
 * refusal that names its caption.
 */
#include "data/Operator.h"

#include "data/Database.h"
#include "data/columns/OperatorColumns.h"

#include <QSqlQuery>

const QList<PermissionColumn>& permissionColumns()
{
    // The order here is the order every lookup walks. Columns given as literals (is_field1 to
    // is_field4, isby1 to isby26) are flag columns of baseinfo in the schema; the others come from
    // OperatorColumn.
    static const QList<PermissionColumn> columns{
        {Permission::Console, OperatorColumn::MayUseConsole, QStringLiteral("控制台")},
        {Permission::Browse, OperatorColumn::MayBrowse, QStringLiteral("数据浏览")},
        {Permission::Today, OperatorColumn::MaySeeToday, QStringLiteral("今天情况")},
        {Permission::Corrections, OperatorColumn::MayCorrectCharges, QStringLiteral("费用纠正")},
        {Permission::Operators, QStringLiteral("is_field3"), QStringLiteral("操作员管理")},
        {Permission::MonthlyStatement, QStringLiteral("is_field4"), QStringLiteral("月收费报表")},
        {Permission::DailyStatement, QStringLiteral("isby9"), QStringLiteral("日收费报表")},
        {Permission::Units, OperatorColumn::MayEditUnits, QStringLiteral("房屋信息")},
        {Permission::Readings, QStringLiteral("is_field1"), QStringLiteral("每月水电结算")},
        {Permission::Collection, QStringLiteral("is_field2"), QStringLiteral("租户交钱")},
        {Permission::Tenants, OperatorColumn::MayEditTenants, QStringLiteral("客户资料")},
        {Permission::Charts, QStringLiteral("isby1"), QStringLiteral("盈利分析图解")},
        {Permission::OtherIncome, QStringLiteral("isby2"), QStringLiteral("其他收入")},
        {Permission::Expenses, QStringLiteral("isby4"), QStringLiteral("其他支出")},
        {Permission::TenantEvents, QStringLiteral("isby5"), QStringLiteral("客户事件")},
        {Permission::Reservations, QStringLiteral("isby7"), QStringLiteral("订房登记")},
        {Permission::Overview, QStringLiteral("isby8"), QStringLiteral("信息综合查询")},
        {Permission::Notices, QStringLiteral("isby21"), QStringLiteral("公告管理")},
        {Permission::TaskAssignment, QStringLiteral("isby22"), QStringLiteral("领导任务下达")},
        {Permission::WorkApproval, QStringLiteral("isby23"), QStringLiteral("工作审批")},
        {Permission::WeeklyReports, QStringLiteral("isby24"), QStringLiteral("工作周报查看")},
        {Permission::ForcedChange, QStringLiteral("isby25"), QStringLiteral("房屋信息强行变更")},
        {Permission::SmsNotices, QStringLiteral("isby26"), QStringLiteral("短信群发收费通知")},
    };
    return columns;
}

QString captionOf(Permission permission)
{
    // A linear scan over the table; a permission not listed gets an empty caption.
    for (const PermissionColumn& column : permissionColumns()) {
        if (column.permission == permission)
            return column.caption;
    }
    return {};
}

Operator::Operator(QString name, QSet<Permission> granted) : m_name(std::move(name)), m_granted(std::move(granted)) {}

Operator Operator::withEveryPermission(const QString& name)
{
    QSet<Permission> all;
    // Built from the table, so a permission added to the table is granted here too.
    for (const PermissionColumn& column : permissionColumns())
        all.insert(column.permission);
    return {name, all};
}

Operator Operator::read(Database& db, int operatorId)
{
    QSqlQuery row;
    SqlStatement statement(QStringLiteral("select * from baseinfo where flag = 9 and id = :id"));
    // A failed query or no matching row yields the default Operator, with no name and no
    // permission.
    if (!db.run(row, statement.bind(QStringLiteral("id"), operatorId)) || !row.next())
        return {};
    // The login is trimmed before it is compared with the system login; the display name is used
    // as stored.
    const QString code = row.value(QString(OperatorColumn::LoginName)).toString().trimmed();
    const QString shown = row.value(QString(OperatorColumn::DisplayName)).toString();
    const QString name = shown.isEmpty() ? code : shown;
    // The system operator keeps every permission, whatever its row says.
    if (code == OperatorColumn::SystemLogin)
        return withEveryPermission(name);
    QSet<Permission> granted;
    for (const PermissionColumn& column : permissionColumns()) {
        // Each column is read by name from the row and converted with QVariant::toBool.
        if (row.value(column.column).toBool())
            granted.insert(column.permission);
    }
    return {name, granted};
}

Status Operator::require(Permission permission, const QString& refused) const
{
    if (may(permission))
        return Status::success();
    // The caption fills the angle brackets and `refused` follows the comma, e.g. Notices with
    // "不能发布公告。" gives "没有〈公告管理〉权限，不能发布公告。".
    return Status::failure(QStringLiteral("没有〈%1〉权限，%2").arg(captionOf(permission), refused));
}
