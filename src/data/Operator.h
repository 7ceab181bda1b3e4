#pragma once

#include "framework/Result.h"

#include <QList>
#include <QSet>
#include <QString>

class Database;

// What an operator may do: each is a yes/no column of the operator's row (kind 9).
enum class Permission {
    Console,          // 控制台: the console, settings, restore and clearing
    Browse,           // 数据浏览
    Today,            // 今天情况
    Corrections,      // 费用纠正: corrections and deletions of money taken, and the operation log
    Operators,        // 操作员管理
    MonthlyStatement, // 月收费报表
    DailyStatement,   // 日收费报表
    Units,            // 房屋信息
    Readings,         // 每月水电结算: meter reading and batch sheets
    Collection,       // 租户交钱: collection, rent runs, check-in, check-out, supplementary payments
    Tenants,          // 客户资料
    Charts,           // 盈利分析图解
    OtherIncome,      // 其他收入
    Expenses,         // 其他支出
    TenantEvents,     // 客户事件
    Reservations,     // 订房登记
    Overview,         // 信息综合查询
    Notices,          // 公告管理
    TaskAssignment,   // 领导任务下达
    WorkApproval,     // 工作审批
    WeeklyReports,    // 工作周报查看
    ForcedChange,     // 房屋信息强行变更
    SmsNotices,       // 短信群发收费通知
};

struct PermissionColumn {
    Permission permission;
    QString column;
    QString caption;
};
// Every permission with its column of the operator's row and the caption the office knows it by.
const QList<PermissionColumn>& permissionColumns();
QString captionOf(Permission permission);

// The operator at work: the name written on what they do and the permissions granted to them.
class Operator {
public:
    // Nobody: no name and no permission.
    Operator() = default;
    Operator(QString name, QSet<Permission> granted);
    // The system operator, and whoever works in an estate that has no operators yet.
    static Operator withEveryPermission(const QString& name);
    // The operator of the row with the id, as the login finds them; nobody when there is no such row.
    static Operator read(Database& db, int operatorId);

    const QString& name() const { return m_name; }
    bool may(Permission permission) const { return m_granted.contains(permission); }
    // Success, or the refusal naming the missing permission: "没有〈费用纠正〉权限，不能纠正已收费的单据。"
    Status require(Permission permission, const QString& refused) const;

private:
    QString m_name;
    QSet<Permission> m_granted;
};
