/*
 * Holds the fixed table that ties each main-window action name to its menu text, shortcut, module
 * code and status-bar caption, and answers lookups by action name. ModuleDispatch takes the code
 * and caption from here on every action, and ModuleAccess then checks that code against the
 * operator. Lookups walk the rows in order and stop at the first row with the name, so a name
 * listed twice only ever yields its first row.
 */
#include "shell/TclassNameChange.h"

#include "runtime/ModuleCodes.h"

// Built once, on the first call, as a function-local static and returned by reference. The rows
// live for the whole run, which is what lets find hand out pointers into them.
const QList<ModuleAction>& TclassNameChange::actions()
{
    // Each row reads: action name, menu text, shortcut, module code, status caption. Only five
    // rows have a shortcut (Ctrl+B, Ctrl+F, Ctrl+R, F2, Ctrl+M); the rest leave it empty. The
    // status caption may differ from the menu text: act_sf_cb shows 每月水电核算 in the menu and 每月抄表 in
    // the status bar, and 供 应 商 loses its spaces. The last eleven rows carry ModuleCode::None and
    // an empty caption, so dispatch answers NoSuchModule for them.
    static const QList<ModuleAction> table{
        {QStringLiteral("act_change_pwd"), QStringLiteral("更改密码"), QStringLiteral(""), ModuleCode::ChangePassword, QStringLiteral("更改密码")},
        {QStringLiteral("act_close"), QStringLiteral("退出"), QStringLiteral(""), ModuleCode::Exit, QStringLiteral("退出")},
        {QStringLiteral("act_databack"), QStringLiteral("数据备份"), QStringLiteral("Ctrl+B"), ModuleCode::Backup, QStringLiteral("数据备份")},
        {QStringLiteral("act_datarestore"), QStringLiteral("数据恢复"), QStringLiteral(""), ModuleCode::Restore, QStringLiteral("数据恢复")},
        {QStringLiteral("act_help_about"), QStringLiteral("供 应 商"), QStringLiteral(""), ModuleCode::Supplier, QStringLiteral("供应商")},
        {QStringLiteral("act_start_system"), QStringLiteral("基本设置"), QStringLiteral(""), ModuleCode::BasicSettings, QStringLiteral("基本设置")},
        {QStringLiteral("act_client_lr"), QStringLiteral("客户资料"), QStringLiteral(""), ModuleCode::Tenants, QStringLiteral("客户资料")},
        {QStringLiteral("act_client_fw"), QStringLiteral("房屋信息"), QStringLiteral("Ctrl+F"), ModuleCode::Units, QStringLiteral("房屋信息")},
        {QStringLiteral("act_client_into"), QStringLiteral("客户入住纠正"), QStringLiteral("Ctrl+R"), ModuleCode::CheckIn, QStringLiteral("客户入住纠正")},
        {QStringLiteral("act_sf_cb"), QStringLiteral("每月水电核算"), QStringLiteral("F2"), ModuleCode::MeterReading, QStringLiteral("每月抄表")},
        {QStringLiteral("act_sf"), QStringLiteral("租户交钱"), QStringLiteral("Ctrl+M"), ModuleCode::Collection, QStringLiteral("租户交钱")},
        {QStringLiteral("act_other_sbpc"), QStringLiteral("其他收入"), QStringLiteral(""), ModuleCode::OtherIncome, QStringLiteral("其它收入")},
        {QStringLiteral("act_other_khsj"), QStringLiteral("客户事件"), QStringLiteral(""), ModuleCode::TenantEvents, QStringLiteral("客户事件")},
        {QStringLiteral("act_opr_edit"), QStringLiteral("操作员管理"), QStringLiteral(""), ModuleCode::Operators, QStringLiteral("操作员")},
        {QStringLiteral("act_qry_cb"), QStringLiteral("抄表浏览"), QStringLiteral(""), ModuleCode::ReadingsBrowse, QStringLiteral("抄表数据浏览")},
        {QStringLiteral("act_qry_money"), QStringLiteral("水电收费浏览"), QStringLiteral(""), ModuleCode::UtilityPaymentsBrowse, QStringLiteral("水电收费浏览")},
        {QStringLiteral("act_base_hx"), QStringLiteral("房屋类型"), QStringLiteral(""), ModuleCode::UnitTypes, QStringLiteral("房屋类型")},
        {QStringLiteral("act_base_maintp"), QStringLiteral("主页..."), QStringLiteral(""), ModuleCode::HomePage, QStringLiteral("主页...")},
        {QStringLiteral("act_base_add"), QStringLiteral("房屋楼栋"), QStringLiteral(""), ModuleCode::Buildings, QStringLiteral("房屋楼栋设置")},
        {QStringLiteral("act_other_whtype"), QStringLiteral("支出类型"), QStringLiteral(""), ModuleCode::ExpenseTypes, QStringLiteral("支出类型")},
        {QStringLiteral("act_other_wh"), QStringLiteral("其他支出"), QStringLiteral(""), ModuleCode::Expenses, QStringLiteral("支出")},
        {QStringLiteral("act_sftf"), QStringLiteral("退房信息纠正"), QStringLiteral(""), ModuleCode::CheckOutCorrection, QStringLiteral("退房信息纠正")},
        {QStringLiteral("act_qry_tf"), QStringLiteral("退房浏览"), QStringLiteral(""), ModuleCode::CheckOutsBrowse, QStringLiteral("退房浏览")},
        {QStringLiteral("act_stat_mx"), QStringLiteral("今天情况"), QStringLiteral(""), ModuleCode::TodaysFigures, QStringLiteral("今天情况")},
        {QStringLiteral("act_kzt"), QStringLiteral("控制台"), QStringLiteral(""), ModuleCode::Console, QStringLiteral("控制台")},
        {QStringLiteral("act_qry1"), QStringLiteral("数据浏览"), QStringLiteral(""), ModuleCode::BrowseHub, QStringLiteral("数据浏览")},
        {QStringLiteral("act_cwjz"), QStringLiteral("错误纠正"), QStringLiteral(""), ModuleCode::ErrorCorrection, QStringLiteral("错误纠正")},
        {QStringLiteral("act_sf1"), QStringLiteral("水电数据纠正"), QStringLiteral(""), ModuleCode::UtilityCorrection, QStringLiteral("水电数据纠正")},
        {QStringLiteral("act_qry_rz"), QStringLiteral("客户入住浏览"), QStringLiteral(""), ModuleCode::CheckInsBrowse, QStringLiteral("客户入住浏览")},
        {QStringLiteral("act_df"), QStringLiteral("订房登记"), QStringLiteral(""), ModuleCode::Reservations, QStringLiteral("订房")},
        {QStringLiteral("act_yb"), QStringLiteral("月收费报表"), QStringLiteral(""), ModuleCode::MonthlyStatement, QStringLiteral("月收费报表")},
        {QStringLiteral("act_client_fh"), QStringLiteral("信息综合查询"), QStringLiteral(""), ModuleCode::TenantOverview, QStringLiteral("信息综合查询")},
        {QStringLiteral("act_qry_day"), QStringLiteral("日收费报表"), QStringLiteral(""), ModuleCode::DailyStatement, QStringLiteral("日收费报表")},
        {QStringLiteral("act_zxyj"), QStringLiteral("装修押金收入"), QStringLiteral(""), ModuleCode::FitOutDeposits, QStringLiteral("装修押金")},
        {QStringLiteral("act_wtr"), QStringLiteral("委托人信息登记表"), QStringLiteral(""), ModuleCode::Principals, QStringLiteral("委托人")},
        {QStringLiteral("act_aq"), QStringLiteral("安全隐患检查"), QStringLiteral(""), ModuleCode::SafetyInspections, QStringLiteral("安全检查")},
        {QStringLiteral("act_khyd"), QStringLiteral("客户异动登记"), QStringLiteral(""), ModuleCode::TenantChanges, QStringLiteral("客户异动")},
        {QStringLiteral("act_sq_gg"), QStringLiteral("公告管理"), QStringLiteral(""), ModuleCode::Notices, QStringLiteral("公告")},
        {QStringLiteral("act_base_gzqk"), QStringLiteral("工作请示"), QStringLiteral(""), ModuleCode::WorkRequests, QStringLiteral("工作请示")},
        {QStringLiteral("act_gzzb"), QStringLiteral("工作周报录入"), QStringLiteral(""), ModuleCode::WeeklyReportEntry, QStringLiteral("工作周报")},
        {QStringLiteral("act_gzzb1"), QStringLiteral("工作周报查看"), QStringLiteral(""), ModuleCode::WeeklyReports, QStringLiteral("工作周报查看")},
        {QStringLiteral("act_ldrwxd"), QStringLiteral("领导任务下达"), QStringLiteral(""), ModuleCode::TaskAssignment, QStringLiteral("领导任务下达")},
        {QStringLiteral("act_gzlxd"), QStringLiteral("工作联系单"), QStringLiteral(""), ModuleCode::ContactSheets, QStringLiteral("工作联系单")},
        {QStringLiteral("act_wy_fwgs"), QStringLiteral("服务公司登记"), QStringLiteral(""), ModuleCode::ServiceCompanies, QStringLiteral("服务公司")},
        {QStringLiteral("act_ygckrw"), QStringLiteral("员工查看任务"), QStringLiteral(""), ModuleCode::StaffTasks, QStringLiteral("员工查看任务")},
        {QStringLiteral("act_base_gzqksp"), QStringLiteral("工作审批"), QStringLiteral(""), ModuleCode::WorkApproval, QStringLiteral("工作审批")},
        {QStringLiteral("act_qtsr_type"), QStringLiteral("收入类型"), QStringLiteral(""), ModuleCode::IncomeTypes, QStringLiteral("其他收入类型")},
        {QStringLiteral("act_sbxx"), QStringLiteral("设备资料管理"), QStringLiteral(""), ModuleCode::Equipment, QStringLiteral("设备资料管理")},
        {QStringLiteral("act_ylfx"), QStringLiteral("盈利分析图解"), QStringLiteral(""), ModuleCode::ProfitCharts, QStringLiteral("盈利分析图解")},
        {QStringLiteral("act_zhlx"), QStringLiteral("企业类型"), QStringLiteral(""), ModuleCode::EnterpriseTypes, QStringLiteral("企业类型设置")},
        {QStringLiteral("act_dx"), QStringLiteral("短信群发收费通知"), QStringLiteral(""), ModuleCode::SmsNotices, QStringLiteral("短信群发收费通知")},
        {QStringLiteral("act_sf2"), QStringLiteral("收租数据纠正"), QStringLiteral(""), ModuleCode::RentCorrection, QStringLiteral("收租数据纠正")},
        {QStringLiteral("act_qry_money_zj"), QStringLiteral("收租浏览"), QStringLiteral(""), ModuleCode::RentPaymentsBrowse, QStringLiteral("租金收费浏览")},
        {QStringLiteral("act_hmd"), QStringLiteral("联盟军"), QStringLiteral(""), ModuleCode::Alliance, QStringLiteral("联盟军")},
        {QStringLiteral("act_plcb"), QStringLiteral("批量抄表"), QStringLiteral(""), ModuleCode::BatchReading, QStringLiteral("批量抄表")},
        {QStringLiteral("act_fwsb"), QStringLiteral("房屋设备查看"), QStringLiteral(""), ModuleCode::UnitEquipment, QStringLiteral("房屋设备查看")},
        {QStringLiteral("act_other_wx"), QStringLiteral("租金预收"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_zc"), QStringLiteral("资产折旧及摊销"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_sd"), QStringLiteral("收费统计表"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_sfykbb"), QStringLiteral("总水表合计"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_qtfy"), QStringLiteral("其他费用统计"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_zdb"), QStringLiteral("总电表合计"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_cbsf"), QStringLiteral("抄表收费合并"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_sdyc"), QStringLiteral("水电异常分析"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_tyj"), QStringLiteral("中途退押金"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_rzyskjs"), QStringLiteral("补入住费用"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
        {QStringLiteral("act_szyskjs"), QStringLiteral("补收租费用"), QStringLiteral(""), ModuleCode::None, QStringLiteral("")},
    };
    // Callers get a reference to the one static table, never a copy.
    return table;
}

// A linear scan in table order. Names compare exactly, case included. The returned pointer points
// into the static table and stays valid for the run; nullptr means no row has the name.
const ModuleAction* TclassNameChange::find(const QString& actionName)
{
    for (const ModuleAction& action : actions()) {
        if (action.name == actionName)
            return &action;
    }
    return nullptr;
}

// A name not in the table gives 0. A listed row gives its own code, which for the last eleven rows
// is ModuleCode::None.
int TclassNameChange::CodeOf(const QString& actionName)
{
    const ModuleAction* action = find(actionName);
    return action ? action->code : 0;
}

// Gives an empty QString for an unknown name and for the rows whose caption is empty. dispatch
// only asks for the caption after ruling out ModuleCode::None, so it never shows those empty
// captions.
QString TclassNameChange::CaptionOf(const QString& actionName)
{
    const ModuleAction* action = find(actionName);
    return action ? action->statusCaption : QString();
}
