/*
 * Maps action names to a numeric code and a status caption through one fixed table. find does the
 * lookup, and CodeOf and CaptionOf each reduce its result to a single field. The table is built
 * once, on the first call to actions. Every later call, and every pointer handed out by find,
 * refers to that same instance. When a name is absent, callers get a neutral default instead of an
 * entry.
 */
#include "TclassNameChange.h"

// Returns a reference to a function-local static, so the list is constructed once on first use,
// with initialization that C++ makes thread-safe. The reference stays valid for the rest of the
// program.
const QList<ModuleAction>& TclassNameChange::actions()
{
    // Each entry holds, in order: the name that find compares, a second text, a key sequence text
    // (empty when none, e.g. "Ctrl+B" for act_databack or "F2" for act_sf_cb), the code and the
    // status caption. The second text and the caption can differ: act_sf_cb has 每月水电核算 but caption
    // 每月抄表. The last entries carry code 0 and an empty caption, which CodeOf and CaptionOf cannot
    // tell apart from names not in the table.
    static const QList<ModuleAction> table{
        {QStringLiteral("act_change_pwd"), QStringLiteral("更改密码"), QStringLiteral(""), 40, QStringLiteral("更改密码")},
        {QStringLiteral("act_close"), QStringLiteral("退出"), QStringLiteral(""), 41, QStringLiteral("退出")},
        {QStringLiteral("act_databack"), QStringLiteral("数据备份"), QStringLiteral("Ctrl+B"), 42, QStringLiteral("数据备份")},
        {QStringLiteral("act_datarestore"), QStringLiteral("数据恢复"), QStringLiteral(""), 43, QStringLiteral("数据恢复")},
        {QStringLiteral("act_help_about"), QStringLiteral("供 应 商"), QStringLiteral(""), 22, QStringLiteral("供应商")},
        {QStringLiteral("act_start_system"), QStringLiteral("基本设置"), QStringLiteral(""), 5, QStringLiteral("基本设置")},
        {QStringLiteral("act_client_lr"), QStringLiteral("客户资料"), QStringLiteral(""), 13, QStringLiteral("客户资料")},
        {QStringLiteral("act_client_fw"), QStringLiteral("房屋信息"), QStringLiteral("Ctrl+F"), 14, QStringLiteral("房屋信息")},
        {QStringLiteral("act_client_into"), QStringLiteral("客户入住纠正"), QStringLiteral("Ctrl+R"), 26, QStringLiteral("客户入住纠正")},
        {QStringLiteral("act_sf_cb"), QStringLiteral("每月水电核算"), QStringLiteral("F2"), 27, QStringLiteral("每月抄表")},
        {QStringLiteral("act_sf"), QStringLiteral("租户交钱"), QStringLiteral("Ctrl+M"), 28, QStringLiteral("租户交钱")},
        {QStringLiteral("act_other_sbpc"), QStringLiteral("其他收入"), QStringLiteral(""), 17, QStringLiteral("其它收入")},
        {QStringLiteral("act_other_khsj"), QStringLiteral("客户事件"), QStringLiteral(""), 18, QStringLiteral("客户事件")},
        {QStringLiteral("act_opr_edit"), QStringLiteral("操作员管理"), QStringLiteral(""), 35, QStringLiteral("操作员")},
        {QStringLiteral("act_qry_cb"), QStringLiteral("抄表浏览"), QStringLiteral(""), 52, QStringLiteral("抄表数据浏览")},
        {QStringLiteral("act_qry_money"), QStringLiteral("水电收费浏览"), QStringLiteral(""), 53, QStringLiteral("水电收费浏览")},
        {QStringLiteral("act_base_hx"), QStringLiteral("房屋类型"), QStringLiteral(""), 66, QStringLiteral("房屋类型")},
        {QStringLiteral("act_base_maintp"), QStringLiteral("主页..."), QStringLiteral(""), 68, QStringLiteral("主页...")},
        {QStringLiteral("act_base_add"), QStringLiteral("房屋楼栋"), QStringLiteral(""), 81, QStringLiteral("房屋楼栋设置")},
        {QStringLiteral("act_other_whtype"), QStringLiteral("支出类型"), QStringLiteral(""), 83, QStringLiteral("支出类型")},
        {QStringLiteral("act_other_wh"), QStringLiteral("其他支出"), QStringLiteral(""), 84, QStringLiteral("支出")},
        {QStringLiteral("act_sftf"), QStringLiteral("退房信息纠正"), QStringLiteral(""), 87, QStringLiteral("退房信息纠正")},
        {QStringLiteral("act_qry_tf"), QStringLiteral("退房浏览"), QStringLiteral(""), 90, QStringLiteral("退房浏览")},
        {QStringLiteral("act_stat_mx"), QStringLiteral("今天情况"), QStringLiteral(""), 2, QStringLiteral("今天情况")},
        {QStringLiteral("act_kzt"), QStringLiteral("控制台"), QStringLiteral(""), 109, QStringLiteral("控制台")},
        {QStringLiteral("act_qry1"), QStringLiteral("数据浏览"), QStringLiteral(""), 110, QStringLiteral("数据浏览")},
        {QStringLiteral("act_cwjz"), QStringLiteral("错误纠正"), QStringLiteral(""), 111, QStringLiteral("错误纠正")},
        {QStringLiteral("act_sf1"), QStringLiteral("水电数据纠正"), QStringLiteral(""), 112, QStringLiteral("水电数据纠正")},
        {QStringLiteral("act_qry_rz"), QStringLiteral("客户入住浏览"), QStringLiteral(""), 113, QStringLiteral("客户入住浏览")},
        {QStringLiteral("act_df"), QStringLiteral("订房登记"), QStringLiteral(""), 4, QStringLiteral("订房")},
        {QStringLiteral("act_yb"), QStringLiteral("月收费报表"), QStringLiteral(""), 115, QStringLiteral("月收费报表")},
        {QStringLiteral("act_client_fh"), QStringLiteral("信息综合查询"), QStringLiteral(""), 1, QStringLiteral("信息综合查询")},
        {QStringLiteral("act_qry_day"), QStringLiteral("日收费报表"), QStringLiteral(""), 119, QStringLiteral("日收费报表")},
        {QStringLiteral("act_zxyj"), QStringLiteral("装修押金收入"), QStringLiteral(""), 19, QStringLiteral("装修押金")},
        {QStringLiteral("act_wtr"), QStringLiteral("委托人信息登记表"), QStringLiteral(""), 190, QStringLiteral("委托人")},
        {QStringLiteral("act_aq"), QStringLiteral("安全隐患检查"), QStringLiteral(""), 191, QStringLiteral("安全检查")},
        {QStringLiteral("act_khyd"), QStringLiteral("客户异动登记"), QStringLiteral(""), 204, QStringLiteral("客户异动")},
        {QStringLiteral("act_sq_gg"), QStringLiteral("公告管理"), QStringLiteral(""), 160, QStringLiteral("公告")},
        {QStringLiteral("act_base_gzqk"), QStringLiteral("工作请示"), QStringLiteral(""), 176, QStringLiteral("工作请示")},
        {QStringLiteral("act_gzzb"), QStringLiteral("工作周报录入"), QStringLiteral(""), 192, QStringLiteral("工作周报")},
        {QStringLiteral("act_gzzb1"), QStringLiteral("工作周报查看"), QStringLiteral(""), 193, QStringLiteral("工作周报查看")},
        {QStringLiteral("act_ldrwxd"), QStringLiteral("领导任务下达"), QStringLiteral(""), 196, QStringLiteral("领导任务下达")},
        {QStringLiteral("act_gzlxd"), QStringLiteral("工作联系单"), QStringLiteral(""), 199, QStringLiteral("工作联系单")},
        {QStringLiteral("act_wy_fwgs"), QStringLiteral("服务公司登记"), QStringLiteral(""), 100, QStringLiteral("服务公司")},
        {QStringLiteral("act_ygckrw"), QStringLiteral("员工查看任务"), QStringLiteral(""), 197, QStringLiteral("员工查看任务")},
        {QStringLiteral("act_base_gzqksp"), QStringLiteral("工作审批"), QStringLiteral(""), 177, QStringLiteral("工作审批")},
        {QStringLiteral("act_qtsr_type"), QStringLiteral("收入类型"), QStringLiteral(""), 203, QStringLiteral("其他收入类型")},
        {QStringLiteral("act_sbxx"), QStringLiteral("设备资料管理"), QStringLiteral(""), 200, QStringLiteral("设备资料管理")},
        {QStringLiteral("act_ylfx"), QStringLiteral("盈利分析图解"), QStringLiteral(""), 10, QStringLiteral("盈利分析图解")},
        {QStringLiteral("act_zhlx"), QStringLiteral("企业类型"), QStringLiteral(""), 11, QStringLiteral("企业类型设置")},
        {QStringLiteral("act_dx"), QStringLiteral("短信群发收费通知"), QStringLiteral(""), 300, QStringLiteral("短信群发收费通知")},
        {QStringLiteral("act_sf2"), QStringLiteral("收租数据纠正"), QStringLiteral(""), 301, QStringLiteral("收租数据纠正")},
        {QStringLiteral("act_qry_money_zj"), QStringLiteral("收租浏览"), QStringLiteral(""), 302, QStringLiteral("租金收费浏览")},
        {QStringLiteral("act_hmd"), QStringLiteral("联盟军"), QStringLiteral(""), 179, QStringLiteral("联盟军")},
        {QStringLiteral("act_plcb"), QStringLiteral("批量抄表"), QStringLiteral(""), 9, QStringLiteral("批量抄表")},
        {QStringLiteral("act_fwsb"), QStringLiteral("房屋设备查看"), QStringLiteral(""), 201, QStringLiteral("房屋设备查看")},
        {QStringLiteral("act_other_wx"), QStringLiteral("租金预收"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_zc"), QStringLiteral("资产折旧及摊销"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_sd"), QStringLiteral("收费统计表"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_sfykbb"), QStringLiteral("总水表合计"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_qtfy"), QStringLiteral("其他费用统计"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_zdb"), QStringLiteral("总电表合计"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_cbsf"), QStringLiteral("抄表收费合并"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_sdyc"), QStringLiteral("水电异常分析"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_tyj"), QStringLiteral("中途退押金"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_rzyskjs"), QStringLiteral("补入住费用"), QStringLiteral(""), 0, QStringLiteral("")},
        {QStringLiteral("act_szyskjs"), QStringLiteral("补收租费用"), QStringLiteral(""), 0, QStringLiteral("")},
    };
    return table;
}

// Scans the table in order and stops at the first entry whose name equals actionName exactly,
// using case-sensitive QString comparison. Cost grows with the table, and an earlier entry would
// hide a later one with the same name.
const ModuleAction* TclassNameChange::find(const QString& actionName)
{
    for (const ModuleAction& action : actions()) {
        if (action.name == actionName)
            return &action;
    }
    // Null means no entry has that name. An empty actionName also yields null, because every
    // entry's name is non-empty.
    return nullptr;
}

// Gives the entry's code, or 0 when the name is unknown. For example, CodeOf("act_change_pwd") is
// 40, the code registerAppWindows registers a window factory under. CodeOf("act_zc") is 0, just as
// for a missing name, so a result of 0 cannot distinguish the two cases.
int TclassNameChange::CodeOf(const QString& actionName)
{
    const ModuleAction* action = find(actionName);
    return action ? action->code : 0;
}

// Gives the status caption, or an empty QString for an unknown name. CaptionOf("act_qry_cb") is
// 抄表数据浏览, while CaptionOf("act_zc") is empty like an unknown name. Passed to
// ModuleWindows::ShowModule, an empty caption leaves the window's own title, since ShowModule only
// sets non-empty captions.
QString TclassNameChange::CaptionOf(const QString& actionName)
{
    const ModuleAction* action = find(actionName);
    return action ? action->statusCaption : QString();
}
