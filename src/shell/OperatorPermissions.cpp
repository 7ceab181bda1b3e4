/*
 * Pairs operator-row columns with the toolbar actions and home-page captions they switch on, and
 * turns an Operator into a map from target to enabled. For each switch, forOperator finds its
 * column in permissionColumns to learn which Permission that column stands for, then asks the
 * operator whether it holds it.
 */
#include "shell/OperatorPermissions.h"

#include "data/Operator.h"
#include "data/columns/OperatorColumns.h"


namespace OperatorPermissions {

const QList<PermissionSwitch>& switches()
{
    // Rows marked true name toolbar actions from the action table, such as act_kzt. Rows marked
    // false name home-page button captions, such as 房屋信息.
    static const QList<PermissionSwitch> list{
        {OperatorColumn::MayUseConsole, QStringLiteral("act_kzt"), true},
        {OperatorColumn::MayBrowse, QStringLiteral("act_qry1"), true},
        {OperatorColumn::MaySeeToday, QStringLiteral("act_stat_mx"), true},
        {OperatorColumn::MayCorrectCharges, QStringLiteral("act_cwjz"), true},
        {QStringLiteral("is_field3"), QStringLiteral("act_opr_edit"), true},
        {QStringLiteral("is_field4"), QStringLiteral("act_yb"), true},
        {QStringLiteral("isby9"), QStringLiteral("act_qry_day"), true},
        {OperatorColumn::MayEditUnits, QStringLiteral("房屋信息"), false},
        {QStringLiteral("is_field1"), QStringLiteral("每月水电核算"), false},
        {QStringLiteral("is_field2"), QStringLiteral("租户交钱"), false},
        {OperatorColumn::MayEditTenants, QStringLiteral("客户资料"), false},
        {QStringLiteral("isby1"), QStringLiteral("盈利分析图解"), false},
        {QStringLiteral("isby2"), QStringLiteral("其他收入"), false},
        {QStringLiteral("isby4"), QStringLiteral("其他支出"), false},
        {QStringLiteral("isby5"), QStringLiteral("客户事件"), false},
        {QStringLiteral("isby7"), QStringLiteral("订房登记"), false},
        {QStringLiteral("isby21"), QStringLiteral("公告管理"), false},
        {QStringLiteral("isby22"), QStringLiteral("领导任务下达"), false},
        {QStringLiteral("isby23"), QStringLiteral("工作审批"), false},
        {QStringLiteral("isby24"), QStringLiteral("工作周报查看"), false},
        {QStringLiteral("isby25"), QStringLiteral("房屋信息强行变更"), false},
    };
    return list;
}

QHash<QString, bool> forOperator(const Operator& who)
{
    QHash<QString, bool> enabled;
    for (const PermissionSwitch& permission : switches()) {
        // A switch whose column has no entry in permissionColumns gets no key at all, so the
        // caller finds it missing rather than false. If a column is listed twice there, the later
        // insert overwrites the earlier one.
        for (const PermissionColumn& column : permissionColumns()) {
            if (column.column == permission.column)
                enabled.insert(permission.target, who.may(column.permission));
        }
    }
    return enabled;
}

} // namespace OperatorPermissions
