/*
 * Builds, once, a lookup from database column names to the captions the windows show, kept per
 * table, and answers of() from it. Each table helper returns that table's own captions, and
 * addMeters expands a ten-entry column list into captions made of a meter name plus a suffix.
 * byTable lays each table's own map over the shared captions, so the table's own wording wins.
 * of() picks the table's map, or the shared captions for a table not listed, and turns a missing
 * caption into a generic "其他项目" text that names the column.
 */
#include "data/columns/ColumnCaptions.h"

#include <QHash>

namespace ColumnCaptions {
namespace {
// Meter columns by slot: hot water, additional meters 1–6, cold water, electricity, gas.
const char* const MeterNames[] = {"热水", "备用表1", "备用表2", "备用表3", "备用表4", "备用表5", "备用表6", "冷水", "电", "煤气"};

// Pairs the i-th column with the i-th MeterNames entry plus the suffix, so every list passed in
// must give its meters in MeterNames' slot order (hot water first, gas last), not in the order of
// UtilityBillColumn::Meters. A later insert of the same key replaces the earlier caption.
void addMeters(QHash<QString, QString>& captions, const char* const (&columns)[10], const char* what)
{
    // Example: with what = "用量" and columns[8] = "ydl", slot 8 gives the caption "电用量".
    for (int slot = 0; slot < 10; ++slot)
        captions.insert(QString::fromLatin1(columns[slot]), QString::fromUtf8(MeterNames[slot]) + QString::fromUtf8(what));
}

// Captions that hold for every money table unless that table's own map has the key. cb_zj uses
// them as they are, and of() falls back to them for a table not listed.
QHash<QString, QString> shared()
{
    QHash<QString, QString> captions{
        {QStringLiteral("fw_code"), QStringLiteral("房号")},        {QStringLiteral("code"), QStringLiteral("房号")},
        {QStringLiteral("fwcode"), QStringLiteral("内部编码")},     {QStringLiteral("glc"), QStringLiteral("管理处")},
        {QStringLiteral("lxr"), QStringLiteral("客户名称")},        {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
        {QStringLiteral("khname"), QStringLiteral("客户名称")},     {QStringLiteral("qymc"), QStringLiteral("联系人")},
        {QStringLiteral("lxdh"), QStringLiteral("联系电话")},       {QStringLiteral("sfzh"), QStringLiteral("身份证号")},
        {QStringLiteral("thismonth"), QStringLiteral("结算月份")},  {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
        {QStringLiteral("jfdate1"), QStringLiteral("结算时间")},    {QStringLiteral("enddate"), QStringLiteral("合同结束日期")},
        {QStringLiteral("fwzj"), QStringLiteral("房屋租金")},       {QStringLiteral("fwzj_new"), QStringLiteral("新的每月租金")},
        {QStringLiteral("dsf"), QStringLiteral("管理费")},          {QStringLiteral("swf"), QStringLiteral("其它费")},
        {QStringLiteral("znj"), QStringLiteral("滞纳金")},          {QStringLiteral("zj"), QStringLiteral("合计金额")},
        {QStringLiteral("ysje"), QStringLiteral("应收金额")},       {QStringLiteral("ssje"), QStringLiteral("财务实收金额")},
        {QStringLiteral("up_yskye"), QStringLiteral("上次结余")},   {QStringLiteral("yskye"), QStringLiteral("本次结余")},
        {QStringLiteral("zjyxq"), QStringLiteral("租金有效期")},    {QStringLiteral("cldate"), QStringLiteral("财务收费日期")},
        {QStringLiteral("dxze"), QStringLiteral("大写金额")},       {QStringLiteral("oprman_sf"), QStringLiteral("收费人")},
        {QStringLiteral("qfday"), QStringLiteral("租金欠费天数")},  {QStringLiteral("mans"), QStringLiteral("人数")},
        {QStringLiteral("memo"), QStringLiteral("备注")},           {QStringLiteral("istrue"), QStringLiteral("有效记录")},
        {QStringLiteral("isover"), QStringLiteral("已收费")},       {QStringLiteral("js_man"), QStringLiteral("加锁人")},
        {QStringLiteral("js_date"), QStringLiteral("加锁/解锁时间")}, {QStringLiteral("hj"), QStringLiteral("实收金额")},
        {QStringLiteral("yj"), QStringLiteral("押金")},             {QStringLiteral("expand9"), QStringLiteral("收费日期")},
        {QStringLiteral("expand20"), QStringLiteral("详细说明")},   {QStringLiteral("kdr"), QStringLiteral("操作员")},
        {QStringLiteral("kdrq"), QStringLiteral("财务收费日期")},   {QStringLiteral("oprname"), QStringLiteral("操作员")},
    };
    // Gives field1 … field6 the captions 自定义费1 … 自定义费6; for example, fee 3 gives the key "field3"
    // with the caption "自定义费3".
    for (int fee = 1; fee <= 6; ++fee)
        captions.insert(QStringLiteral("field%1").arg(fee), QStringLiteral("自定义费%1").arg(fee));
    // Fee columns by meter slot; for example, "rsfy2" becomes "备用表2费用" and "lsfy" becomes "冷水费用".
    addMeters(captions, {"rsfy", "rsfy1", "rsfy2", "rsfy3", "rsfy4", "rsfy5", "rsfy6", "lsfy", "ydfy", "mqfy"}, "费用");
    return captions;
}

// The cb table's own captions. Its thismonth entry replaces the shared "结算月份" when byTable merges
// them.
QHash<QString, QString> utilityBills()
{
    QHash<QString, QString> captions{{QStringLiteral("thismonth"), QStringLiteral("抄表月份")},
                                     {QStringLiteral("upthismonth"), QStringLiteral("上次抄表月份")},
                                     {QStringLiteral("cbdatetime"), QStringLiteral("抄表日期")},
                                     {QStringLiteral("up_cbdatetime"), QStringLiteral("上次抄表日期")},
                                     {QStringLiteral("otherfy"), QStringLiteral("其他费用")}};
    // Each family of meter columns gets the meter name plus its role; for example, "upydl" becomes
    // "电上次读数".
    addMeters(captions, {"rs", "rs1", "rs2", "rs3", "rs4", "rs5", "rs6", "ls", "df", "mq"}, "本次读数");
    addMeters(captions, {"uprs", "uprs1", "uprs2", "uprs3", "uprs4", "uprs5", "uprs6", "upls", "upydl", "upmqyl"}, "上次读数");
    addMeters(captions, {"rsyl", "rsyl1", "rsyl2", "rsyl3", "rsyl4", "rsyl5", "rsyl6", "lsyl", "ydl", "mqyl"}, "用量");
    addMeters(captions, {"rsprice", "rsprice1", "rsprice2", "rsprice3", "rsprice4", "rsprice5", "rsprice6", "sfprice", "dfprice", "mqprice"},
              "单价");
    addMeters(captions, {"isrs", "isrs1", "isrs2", "isrs3", "isrs4", "isrs5", "isrs6", "isls", "isdb", "ismq"}, "换表");
    addMeters(captions, {"rs_sh", "rs_sh1", "rs_sh2", "rs_sh3", "rs_sh4", "rs_sh5", "rs_sh6", "ls_sh", "db_sh", "mq_sh"}, "损耗");
    // The multiplier columns are numbered 1 to 10 but still follow MeterNames' order, so "bl8" is
    // captioned "冷水倍率" and "bl2" is captioned "备用表1倍率".
    addMeters(captions, {"bl1", "bl2", "bl3", "bl4", "bl5", "bl6", "bl7", "bl8", "bl9", "bl10"}, "倍率");
    return captions;
}

// client_into captions. Some keys shared with other tables get tenancy wording here that overrides
// the shared captions: fwzj becomes 每月租金 and zjyxq becomes 入住时租金有效期.
QHash<QString, QString> tenancies()
{
    QHash<QString, QString> captions{
        {QStringLiteral("startdate"), QStringLiteral("合同开始日期")}, {QStringLiteral("jfdate"), QStringLiteral("结算时间（号）")},
        {QStringLiteral("jzlx_old"), QStringLiteral("入住时收费类型")}, {QStringLiteral("zjdzrq"), QStringLiteral("租金递增")},
        {QStringLiteral("zjyxq"), QStringLiteral("入住时租金有效期")}, {QStringLiteral("fwzj"), QStringLiteral("每月租金")},
        {QStringLiteral("yjfy"), QStringLiteral("入住租金")},         {QStringLiteral("rzds"), QStringLiteral("管理费")},
        {QStringLiteral("rzqt"), QStringLiteral("其它费")},           {QStringLiteral("yj1"), QStringLiteral("房屋押金")},
        {QStringLiteral("yj2"), QStringLiteral("水电押金")},          {QStringLiteral("yj3"), QStringLiteral("设备押金")},
        {QStringLiteral("yj4"), QStringLiteral("其他押金")},          {QStringLiteral("sbyj"), QStringLiteral("押金合计")},
        {QStringLiteral("hj"), QStringLiteral("实收金额")},           {QStringLiteral("czje"), QStringLiteral("其他金额")},
        {QStringLiteral("rzzf"), QStringLiteral("实收金额（文字）")}, {QStringLiteral("jznum"), QStringLiteral("人数")},
        {QStringLiteral("zpq"), QStringLiteral("租期（月）")},        {QStringLiteral("tfdate"), QStringLiteral("退房日期")},
        {QStringLiteral("zjyxq_zx"), QStringLiteral("租金有效期")},   {QStringLiteral("jsrq"), QStringLiteral("入住租金结束日期")},
        {QStringLiteral("rzfzts"), QStringLiteral("入住计租天数")},   {QStringLiteral("cs_cb_date"), QStringLiteral("上次抄表日期")},
        {QStringLiteral("yjfz"), QStringLiteral("新入住")},           {QStringLiteral("isdsf"), QStringLiteral("不收管理费")},
        {QStringLiteral("isswf"), QStringLiteral("不收其它费")},      {QStringLiteral("isls"), QStringLiteral("不收冷水费")},
        {QStringLiteral("isrs"), QStringLiteral("不收热水费")},       {QStringLiteral("isdf"), QStringLiteral("不收电费")},
        {QStringLiteral("ismq"), QStringLiteral("不收煤气费")},
    };
    // Readings taken at check-in; in this table "rs" reads "热水刻度".
    addMeters(captions, {"rs", "rs1", "rs2", "rs3", "rs4", "rs5", "rs6", "ls", "df", "mq"}, "刻度");
    return captions;
}

// tf captions. Here yj is the deposit to refund (应退押金) instead of the shared "押金", and cldate
// reads 退款日期 instead of the shared 财务收费日期.
QHash<QString, QString> checkOuts()
{
    QHash<QString, QString> captions{{QStringLiteral("yj"), QStringLiteral("应退押金")},   {QStringLiteral("yj1"), QStringLiteral("房屋押金")},
                                     {QStringLiteral("yj2"), QStringLiteral("水电押金")},  {QStringLiteral("yj3"), QStringLiteral("设备押金")},
                                     {QStringLiteral("yj4"), QStringLiteral("其他押金")},  {QStringLiteral("thfz"), QStringLiteral("欠交租金")},
                                     {QStringLiteral("wyj"), QStringLiteral("违约金")},    {QStringLiteral("tfje"), QStringLiteral("退房金额")},
                                     {QStringLiteral("tfdate"), QStringLiteral("退房日期")}, {QStringLiteral("cldate"), QStringLiteral("退款日期")},
                                     {QStringLiteral("bjyj"), QStringLiteral("补交押金")}, {QStringLiteral("yskye"), QStringLiteral("结余")}};
    addMeters(captions, {"rskd", "rskd1", "rskd2", "rskd3", "rskd4", "rskd5", "rskd6", "lskd", "dbkd", "mqkd"}, "退房读数");
    addMeters(captions, {"uprs", "uprs1", "uprs2", "uprs3", "uprs4", "uprs5", "uprs6", "upls", "upydl", "upmqyl"}, "上次读数");
    // "rsyl1" means hot water here (热水用量), while in cb it is the first additional meter (备用表1用量).
    // Each list is read by position against MeterNames.
    addMeters(captions, {"rsyl1", "rsyl11", "rsyl12", "rsyl13", "rsyl14", "rsyl15", "rsyl16", "lsyl1", "ydl1", "mqyl1"}, "用量");
    return captions;
}

// cs captions. Only hot water, cold water, electricity and gas have settings columns, so the six
// additional-meter slots are passed as empty names.
QHash<QString, QString> settings()
{
    QHash<QString, QString> captions{
        {QStringLiteral("comp"), QStringLiteral("公司名称")},         {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
        {QStringLiteral("mrjz"), QStringLiteral("默认每月结算时间")}, {QStringLiteral("ismoney"), QStringLiteral("收费取整到元")},
        {QStringLiteral("iscb"), QStringLiteral("每月收租")},         {QStringLiteral("znl"), QStringLiteral("租金滞纳金比率")},
        {QStringLiteral("fday"), QStringLiteral("租金免滞纳金天数")}, {QStringLiteral("khbh"), QStringLiteral("水电滞纳金比率")},
        {QStringLiteral("start_n"), QStringLiteral("水电免滞纳金天数")}};
    addMeters(captions, {"rs", "", "", "", "", "", "", "ls", "df", "mq"}, "默认单价");
    addMeters(captions, {"rs2", "", "", "", "", "", "", "ls2", "df2", "mq2"}, "默认单价二");
    addMeters(captions, {"rs3", "", "", "", "", "", "", "ls3", "df3", "mq3"}, "异常用量");
    // The empty names from those slots all land on one empty key, each insert overwriting the
    // last. Removing that key keeps of("cs", "") from returning a meter caption such as
    // "备用表6异常用量".
    captions.remove(QString());
    return captions;
}

// over() takes a table's own map by value and adds each shared caption only where that key is
// missing, so cb keeps "抄表月份" for thismonth. The cs map is not merged, so shared keys such as glc
// get the generic text for that table.
QHash<QString, QHash<QString, QString>> byTable()
{
    QHash<QString, QHash<QString, QString>> tables;
    const QHash<QString, QString> common = shared();
    const auto over = [&common](QHash<QString, QString> own) {
        for (auto it = common.cbegin(); it != common.cend(); ++it) {
            if (!own.contains(it.key()))
                own.insert(it.key(), it.value());
        }
        return own;
    };
    tables.insert(QStringLiteral("cb"), over(utilityBills()));
    tables.insert(QStringLiteral("cb_zj"), common);
    tables.insert(QStringLiteral("client_into"), over(tenancies()));
    tables.insert(QStringLiteral("tf"), over(checkOuts()));
    // bfy only renames yj to 补交押金; every other key comes from the shared captions.
    tables.insert(QStringLiteral("bfy"), over({{QStringLiteral("yj"), QStringLiteral("补交押金")}}));
    tables.insert(QStringLiteral("cs"), settings());
    return tables;
}
} // namespace

// Example: of("cb", "upmqyl") gives "煤气上次读数", and of("tf", "xyz") gives "其他项目（xyz）". A table that
// is not listed, such as "abc", uses the shared captions, so of("abc", "glc") gives "管理处".
QString of(const QString& table, const QString& column)
{
    // Function-local statics are built on the first call, and their initialisation is thread-safe
    // under C++11 rules; later calls only look up.
    static const QHash<QString, QHash<QString, QString>> tables = byTable();
    static const QHash<QString, QString> common = shared();
    const QString caption = tables.value(table, common).value(column);
    // value() returns an empty string for an absent key, so a column missing from the chosen map
    // and a column with an empty caption both yield the generic text.
    return caption.isEmpty() ? QStringLiteral("其他项目（%1）").arg(column) : caption;
}

} // namespace ColumnCaptions
