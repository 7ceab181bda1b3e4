/*
 * Keeps two fixed maps from what is being opened to the permission it needs: one keyed by module
 * code, one by window name. mayOpen and mayOpenWindow look the target up and hand the result, with
 * a caption for the message, to refusedUnless. refusedUnless lets anything without an entry
 * through and otherwise asks the operator's require for a Status. A code or window name missing
 * from the maps is therefore open to every operator.
 */
#include "shell/ModuleAccess.h"

#include "runtime/ModuleCodes.h"

#include <QHash>

namespace ModuleAccess {
namespace {
// The text passed to require here is only the second half of the refusal message; the rest of it
// is require's own.
Status refusedUnless(const Operator& who, std::optional<Permission> needed, const QString& caption)
{
    if (!needed)
        return Status::success();
    return who.require(*needed, QStringLiteral("不能打开「%1」。").arg(caption));
}
} // namespace

std::optional<Permission> ofModule(int code)
{
    using P = Permission;
    // Several codes share a permission. For example, Console also guards BasicSettings and
    // Restore, and Alliance is opened with the Tenants permission. Each code appears once.
    static const QHash<int, Permission> needed{
        {ModuleCode::Console, P::Console},
        {ModuleCode::BasicSettings, P::Console},
        {ModuleCode::Restore, P::Console},
        {ModuleCode::BrowseHub, P::Browse},
        {ModuleCode::ReadingsBrowse, P::Browse},
        {ModuleCode::UtilityPaymentsBrowse, P::Browse},
        {ModuleCode::CheckOutsBrowse, P::Browse},
        {ModuleCode::CheckInsBrowse, P::Browse},
        {ModuleCode::RentPaymentsBrowse, P::Browse},
        {ModuleCode::TodaysFigures, P::Today},
        {ModuleCode::ErrorCorrection, P::Corrections},
        {ModuleCode::UtilityCorrection, P::Corrections},
        {ModuleCode::RentCorrection, P::Corrections},
        {ModuleCode::CheckOutCorrection, P::Corrections},
        {ModuleCode::CheckIn, P::Corrections},
        {ModuleCode::Operators, P::Operators},
        {ModuleCode::MonthlyStatement, P::MonthlyStatement},
        {ModuleCode::DailyStatement, P::DailyStatement},
        {ModuleCode::Units, P::Units},
        {ModuleCode::MeterReading, P::Readings},
        {ModuleCode::BatchReading, P::Readings},
        {ModuleCode::Collection, P::Collection},
        {ModuleCode::Tenants, P::Tenants},
        {ModuleCode::ProfitCharts, P::Charts},
        {ModuleCode::OtherIncome, P::OtherIncome},
        {ModuleCode::FitOutDeposits, P::OtherIncome},
        {ModuleCode::Expenses, P::Expenses},
        {ModuleCode::TenantEvents, P::TenantEvents},
        {ModuleCode::Reservations, P::Reservations},
        {ModuleCode::TenantOverview, P::Overview},
        {ModuleCode::Notices, P::Notices},
        {ModuleCode::TaskAssignment, P::TaskAssignment},
        {ModuleCode::WorkApproval, P::WorkApproval},
        {ModuleCode::WeeklyReports, P::WeeklyReports},
        {ModuleCode::SmsNotices, P::SmsNotices},
        {ModuleCode::Alliance, P::Tenants},
    };
    // A code with no entry becomes nullopt, which refusedUnless takes as needing nothing.
    const auto found = needed.constFind(code);
    return found == needed.cend() ? std::nullopt : std::optional(*found);
}

std::optional<Permission> ofWindow(const QString& name)
{
    using P = Permission;
    // Keys are the windows' names compared exactly. A window whose name changes without its key
    // here would open with no check.
    static const QHash<QString, Permission> needed{
        {QStringLiteral("客户入住登记"), P::Collection},      {QStringLiteral("退房处理"), P::Collection},
        {QStringLiteral("中途补交费用"), P::Collection},      {QStringLiteral("每月租金核算"), P::Collection},
        {QStringLiteral("查看入住合同并纠正"), P::Corrections}, {QStringLiteral("操作日志"), P::Corrections},
        {QStringLiteral("数据清零"), P::Console},             {QStringLiteral("房屋信息强行变更"), P::ForcedChange},
        {QStringLiteral("房屋信息顺序调整"), P::Units},       {QStringLiteral("短信祝福"), P::SmsNotices},
    };
    const auto found = needed.constFind(name);
    return found == needed.cend() ? std::nullopt : std::optional(*found);
}

Status mayOpen(const Operator& who, int code, const QString& caption) { return refusedUnless(who, ofModule(code), caption); }

// The window name doubles as the caption in the refusal text.
Status mayOpenWindow(const Operator& who, const QString& name) { return refusedUnless(who, ofWindow(name), name); }

} // namespace ModuleAccess
