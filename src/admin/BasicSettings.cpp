/*
 * Moves the estate's basic settings between the settings row of cs, login.ini and the window's
 * Entry, and explains each charge rule with an example. `of` fills an Entry from the dataset and
 * the settings. `save` checks the entry, writes the row together with its operation-log row in one
 * transaction, and only then writes the login.ini keys. The Example functions turn the entered
 * values into EstateRules through rulesOf and work out sample charges with the billing code
 * itself, so the texts follow the values as entered.
 */
#include "admin/BasicSettings.h"

#include "billing/Collection.h"
#include "billing/RentBill.h"
#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "framework/IniFile.h"
#include "framework/Money.h"
#include "runtime/EstateRules.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"

namespace BasicSettings {
namespace {
// Price columns that `save` sets to 0 when they are blank; columns already holding a value keep
// it.
const char* const Prices[] = {"rs", "ls", "df", "mq", "rs2", "ls2", "df2", "mq2", "rs3", "ls3", "df3", "mq3"};
// In the same order as Entry::usageLimits, so index i of one matches index i of the other.
const char* const UsageLimits[] = {"rs3", "ls3", "df3", "mq3"};

// Two decimals, so 1234.5 shows as "1234.50".
QString money(double amount) { return QString::number(amount, 'f', 2); }

// Blank or non-numeric text gives 0.
double numberOf(const QString& text) { return text.trimmed().toDouble(); }

// The rules as the entry would have them.
EstateRules rulesOf(const Entry& entry)
{
    EstateRules rules;
    rules.wholeYuan = entry.wholeYuan;
    rules.everyMonth = entry.everyMonth;
    // rentWhenDue and everyUnit are opposites: with rent billed only when due, rent is not billed
    // for every unit each month.
    rules.everyUnit = !entry.rentWhenDue;
    // Order here is rent free days, rent rate, other free days, other rate.
    rules.lateFee = {numberOf(entry.rentFreeDays), numberOf(entry.rentLateRate), numberOf(entry.otherFreeDays),
                     numberOf(entry.otherLateRate)};
    return rules;
}

// The settings and their row of the operation log, saved together.
Status postAndLog(Dataset& cs, const QString& operatorName)
{
    Database& db = cs.database();
    // The changes are read from cs before PostRow posts the row.
    const QString changed = AuditTrail::changesOf(cs);
    Transaction transaction(db);
    // A log row is written only when some column changed; a save with no changes posts without
    // logging.
    if (!changed.isEmpty() &&
        !AuditTrail::append(db, operatorName, {AuditTrail::Kind::Settings, QStringLiteral("修改基本设置：") + changed}))
        return Status::failure(QStringLiteral("保存失败：") + db.lastError());
    if (Status posted = PostRow(cs); !posted)
        return posted;
    // Any earlier return skips the commit, so the settings and their log row are saved together or
    // not at all.
    if (!transaction.commit())
        return Status::failure(QStringLiteral("保存失败：") + db.lastError());
    return Status::success();
}

QString shown(const Dataset& cs, const char* column)
{
    const QVariant value = cs.value(QString::fromLatin1(column));
    // Null shows as blank; otherwise up to 12 significant digits without padding, so 3 shows as
    // "3" and 0.05 as "0.05".
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 12);
}
} // namespace

Entry of(const Dataset& cs, const Settings& settings)
{
    Entry entry;
    entry.company = cs.text(QStringLiteral("comp"));
    entry.phone = cs.text(QStringLiteral("lxdh"));
    entry.wholeYuan = cs.flag(QStringLiteral("ismoney"));
    // A null mrjz reads as the default day 3.
    entry.payDay = cs.value(QStringLiteral("mrjz")).isNull() ? 3 : cs.integer(QStringLiteral("mrjz"));
    entry.rentLateRate = shown(cs, "znl");
    entry.rentFreeDays = shown(cs, "fday");
    entry.otherLateRate = shown(cs, "khbh");
    entry.otherFreeDays = shown(cs, "start_n");
    // Anything other than exactly "0", a missing key included, means rent is billed only when due.
    entry.rentWhenDue = settings.value(QStringLiteral("sf_zj")) != QLatin1String("0");
    entry.everyMonth = cs.flag(QStringLiteral("iscb"));
    for (std::size_t i = 0; i < entry.usageLimits.size(); ++i)
        entry.usageLimits[i] = shown(cs, UsageLimits[i]);
    entry.smsHost = settings.value(QStringLiteral("sms_host"));
    entry.smsPort = settings.value(QStringLiteral("sms_port"));
    return entry;
}

Status save(Dataset& cs, const Entry& entry, const QString& loginIni, const QString& operatorName)
{
    // Every check runs before cs is touched, so a refused entry leaves the row unchanged.
    if (Status filled = CheckRequiredAll({entry.company.trimmed(), entry.phone.trimmed()},
                                         {QStringLiteral("公司名称"), QStringLiteral("联系电话")});
        !filled)
        return filled;
    if (entry.payDay < -1 || entry.payDay > 28)
        return Status::failure(QStringLiteral("默认每月结算时间的范围是-1到28号!"));
    QList<QPair<QString, QString>> numbers{{QStringLiteral("znl"), entry.rentLateRate},
                                           {QStringLiteral("fday"), entry.rentFreeDays},
                                           {QStringLiteral("khbh"), entry.otherLateRate},
                                           {QStringLiteral("start_n"), entry.otherFreeDays}};
    for (std::size_t i = 0; i < entry.usageLimits.size(); ++i)
        numbers.append({QString::fromLatin1(UsageLimits[i]), entry.usageLimits[i]});
    // Each rate, day count and threshold must pass CheckNumber; the first failure is returned.
    for (const auto& [column, text] : numbers) {
        if (Status number = CheckNumber(text); !number)
            return number;
    }
    bool isPort = false;
    const int port = entry.smsPort.trimmed().toInt(&isPort);
    // A blank port is allowed; "0", "70000" or "80a" are refused.
    if (!entry.smsPort.trimmed().isEmpty() && (!isPort || port < 1 || port > 65535))
        return Status::failure(QStringLiteral("短信网关端口必须是1到65535之间的整数!"));
    // An empty dataset gets a new row; otherwise the current row is put into editing unless it
    // already is.
    if (cs.isEmpty() ? !cs.append() : (!cs.isEditing() && !cs.edit()))
        return Status::failure(cs.lastError());
    // A new settings row gets id 1.
    if (cs.value(QStringLiteral("id")).isNull())
        cs.setField(QStringLiteral("id"), 1);
    cs.setField(QStringLiteral("comp"), entry.company.trimmed());
    cs.setField(QStringLiteral("lxdh"), entry.phone.trimmed());
    cs.setField(QStringLiteral("ismoney"), entry.wholeYuan);
    cs.setField(QStringLiteral("mrjz"), entry.payDay);
    cs.setField(QStringLiteral("iscb"), entry.everyMonth);
    for (const auto& [column, text] : numbers)
        cs.setField(column, text.trimmed().isEmpty() ? 0.0 : text.trimmed().toDouble());
    for (const char* price : Prices) {
        const QString column = QString::fromLatin1(price);
        if (cs.text(column).trimmed().isEmpty())
            cs.setField(column, 0.0);
    }
    // The database is committed before login.ini is written, so a failing INI write leaves the row
    // saved and the message says the charge rules were only partly saved.
    if (Status posted = postAndLog(cs, operatorName); !posted)
        return posted;
    const QPair<QString, QString> inLoginIni[] = {
        {QStringLiteral("sf_zj"), entry.rentWhenDue ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("sms_host"), entry.smsHost.trimmed()},
        {QStringLiteral("sms_port"), entry.smsPort.trimmed()}};
    for (const auto& [key, value] : inLoginIni) {
        if (Status written = IniFile::WriteIni(loginIni, QStringLiteral("login1"), key, value); !written)
            return Status::failure(QStringLiteral("收费规则没有全部保存：") + written.error());
    }
    return Status::success();
}

namespace Example {

QString rentBilling(const Entry& entry)
{
    // Runs the real rent calculation on a quarterly tenant paid until 2027-03-31 and compares
    // March, the due month, with February.
    const EstateRules rules = rulesOf(entry);
    RentBill::Terms terms;
    terms.cycle = RentTerms::Quarterly;
    terms.rent = 2000;
    terms.paidUntil = QDate(2027, 3, 31);
    const double due = RentBill::feesFor(terms, 202703, rules).rent;
    const double notDue = RentBill::feesFor(terms, 202702, rules).rent;
    // February billing nothing shows rent billed only when due; any February amount shows a rent
    // bill every month.
    if (notDue == 0)
        return QStringLiteral("例：季交租、每月租金 2000 元、租金有效期到 2027-03-31 的租户，只在 2027 年 3 月的租金核算中生成一张 "
                              "%1 元的租金单，其余月份不生成。")
            .arg(money(due));
    return QStringLiteral("例：季交租、每月租金 2000 元的租户，每个月的租金核算都生成一张 %1 元的租金单，不论租金是否到期。"
                          "一个季度会收三次房租，请确认这是本单位的做法。")
        .arg(money(notDue));
}

QString rounding(const Entry& entry)
{
    // The same RoundMoney as billing, so the sample shows exactly how 1234.56 is rounded under the
    // entered setting.
    return QStringLiteral("例：应收 1234.56 元时收取 %1 元。").arg(money(RoundMoney(1234.56, entry.wholeYuan)));
}

QString lateFees(const Entry& entry)
{
    const EstateRules rules = rulesOf(entry);
    // The bill's cbdatetime is ten days before today, that is 2027-03-01, with rent 3000, dsf 500
    // and every other column 0.
    const QDate today(2027, 3, 11);
    const UtilityBill::ValueOf bill = [&today](const QString& column) -> QVariant {
        if (column == QLatin1String("cbdatetime"))
            return today.addDays(-10);
        if (column == QLatin1String("fwzj"))
            return 3000.0;
        if (column == QLatin1String("dsf"))
            return 500.0;
        return 0.0;
    };
    // The fee comes from Collection::lateFee with the entered free days and rates, so it changes
    // as the entry changes.
    const Collection::LateFee fee = Collection::lateFee(bill, today, rules.lateFee, rules.wholeYuan);
    return QStringLiteral("例：房租 3000 元、管理费 500 元的租金单，结算日后第 10 天收费：房租免 %1 天、每天按 %2 计，其他费用免 %3 天、"
                          "每天按 %4 计，滞纳金共 %5 元。")
        .arg(numberOf(entry.rentFreeDays))
        .arg(numberOf(entry.rentLateRate))
        .arg(numberOf(entry.otherFreeDays))
        .arg(numberOf(entry.otherLateRate))
        .arg(money(fee.fee));
}

QString everyMonth(const Entry& entry)
{
    const EstateRules rules = rulesOf(entry);
    // Quarterly terms show how RentBill::scaled turns the monthly 100 and 30 into an amount per
    // bill under the entered rules.
    const QString quarterly = RentTerms::Quarterly;
    return QStringLiteral("例：季交租、管理费每月 100 元、固定水费每月 30 元的租户：%1，每张单据收管理费 %2 元、固定水费 %3 元。")
        .arg(entry.everyMonth ? QStringLiteral("每月抄表和核算") : QStringLiteral("每三个月抄表和核算一次"))
        .arg(money(RentBill::scaled(quarterly, 100, rules)))
        .arg(money(RentBill::scaled(quarterly, 30, rules)));
}

QString usageLimits(const Entry& entry)
{
    // Uses only the second threshold, ls3, as the example.
    const double cold = numberOf(entry.usageLimits[1]);
    // A threshold of 0 or less disables the check, so a fixed example with 50 is shown instead.
    if (cold <= 0)
        return QStringLiteral("例：冷水阈值为 0 时不检查冷水用量。阈值为 50 时，上期用量 40、本期 100，相差 60 超过 50，抄表时提示用量异常。");
    // The current usage is set one past the limit: a threshold of 50 gives 91, a change of 51.
    return QStringLiteral("例：冷水阈值 %1：上期用量 40、本期 %2，相差超过 %1，抄表时提示用量异常；填 0 不检查。")
        .arg(cold)
        .arg(40 + cold + 1);
}

QString smsGateway(const Entry& entry)
{
    const QString host = entry.smsHost.trimmed();
    if (host.isEmpty())
        return QStringLiteral("没有填写短信网关的地址时不能发送短信。例：地址 192.168.1.20、端口 8080。");
    const QString port = entry.smsPort.trimmed();
    // The port is appended as ":port" only when one is entered.
    return QStringLiteral("短信经 http://%1%2 发送；端口空着时用 80。").arg(host, port.isEmpty() ? QString() : QLatin1Char(':') + port);
}

} // namespace Example

} // namespace BasicSettings
