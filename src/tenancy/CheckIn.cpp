#include "tenancy/CheckIn.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordServices.h"
#include "data/columns/UnitColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"
#include "framework/Money.h"
#include "runtime/ProgramValues.h"
#include "runtime/Settings.h"
#include "tenancy/EntryCharges.h"
#include "tenancy/RentTerms.h"
#include "tenancy/TenantLink.h"

#include <QSqlQuery>

namespace {
const char* const Readings[10] = {"rs", "rs1", "rs2", "rs3", "rs4", "rs5", "rs6", "ls", "df", "mq"};
const char* const FinalReadings[10] = {"rskd", "rskd1", "rskd2", "rskd3", "rskd4", "rskd5", "rskd6", "lskd", "dbkd", "mqkd"};
} // namespace

CheckIn::CheckIn(Dataset& tenancy, const Settings& settings) : m_tenancy(tenancy), m_settings(settings) {}

bool CheckIn::wholeYuan() const { return m_settings.value(QStringLiteral("ismoney")) == QLatin1String("1"); }

Status CheckIn::start(const SelectedUnit& unit)
{
    Database& db = m_tenancy.database();
    const QString cannotStart = QStringLiteral("无法开始入住登记：");
    if (!m_tenancy.open(QStringLiteral("select * from client_into where id = 0")) || !m_tenancy.append())
        return Status::failure(cannotStart + m_tenancy.lastError());
    const int id = NextId(db, QStringLiteral("client_into"));
    if (id == 0) {
        m_tenancy.cancel();
        return Status::failure(cannotStart + db.lastError());
    }
    const QDate today = Clock::today();
    m_tenancy.setField(QStringLiteral("id"), id);
    m_tenancy.setField(QStringLiteral("startdate"), today);
    m_tenancy.setField(QStringLiteral("cs_cb_date"), today);
    m_tenancy.setField(QStringLiteral("enddate"), RentTerms::DefaultEndDate(today));
    m_tenancy.setField(QStringLiteral("jfdate"), RentTerms::DefaultPayDay(m_settings.value(QStringLiteral("mrjz")), today));
    m_tenancy.setField(QStringLiteral("jzlx"), RentTerms::Monthly);
    m_tenancy.setField(QStringLiteral("jzlx_old"), RentTerms::Monthly);
    for (const char* column : {"sbyj", "fwzj", "czje", "yjfy", "yskye"})
        m_tenancy.setField(QString::fromLatin1(column), 0.0);
    m_tenancy.setField(QStringLiteral("jznum"), 1);
    m_tenancy.setField(QStringLiteral("zpq"), 0);
    m_tenancy.setField(QStringLiteral("yjfz"), 1);
    m_tenancy.setField(QStringLiteral("kdrq"), today);
    m_tenancy.setField(QStringLiteral("istrue"), true);

    m_tenancy.setField(QStringLiteral("fw_id"), unit.id);
    m_tenancy.setField(QStringLiteral("fwcode"), unit.internalCode);
    m_tenancy.setField(QStringLiteral("fw_code"), unit.code);
    m_tenancy.setField(QStringLiteral("glc"), unit.office);
    QSqlQuery row;
    SqlStatement unitRow(QStringLiteral("select * from baseinfo where flag = 4 and id = :id"));
    if (db.run(row, unitRow.bind(QStringLiteral("id"), unit.id)) && row.next()) {
        m_tenancy.setField(QStringLiteral("sbyj"), row.value(UnitColumn::DepositTotal).toString().toDouble());
        m_tenancy.setField(QStringLiteral("fwzj"), row.value(UnitColumn::Rent).toString().toDouble());
        m_tenancy.setField(QStringLiteral("yjfy"), row.value(UnitColumn::Rent).toString().toDouble());
        for (int i = 1; i <= 4; ++i)
            m_tenancy.setField(QStringLiteral("yj%1").arg(i), row.value(QStringLiteral("yj%1").arg(i)).toDouble());
    }
    QSqlQuery checkOut;
    SqlStatement last(QStringLiteral("select * from tf where fw_id = :id order by tfdate desc, id desc"));
    const bool hadTenant = db.run(checkOut, last.bind(QStringLiteral("id"), unit.id)) && checkOut.next();
    for (int i = 0; i < 10; ++i)
        m_tenancy.setField(QString::fromLatin1(Readings[i]),
                           hadTenant ? checkOut.value(QString::fromLatin1(FinalReadings[i])).toDouble() : 0.0);
    termsChanged();
    return Status::success();
}

void CheckIn::updateDates()
{
    const QString cycle = m_tenancy.text(QStringLiteral("jzlx"));
    if (cycle == RentTerms::Daily) {
        m_tenancy.setField(QStringLiteral("zjyxq"), m_tenancy.date(QStringLiteral("enddate")));
        m_tenancy.setField(QStringLiteral("zjyxq_zx"), m_tenancy.date(QStringLiteral("enddate")));
        return;
    }
    const auto due = RentTerms::NextDueDate(cycle, m_tenancy.text(QStringLiteral("jfdate")),
                                            m_tenancy.date(QStringLiteral("startdate")));
    if (!due)
        return;
    m_tenancy.setField(QStringLiteral("zjyxq"), *due);
    m_tenancy.setField(QStringLiteral("zjyxq_zx"), *due);
}

void CheckIn::termsChanged()
{
    EntryCharges::ComputeEntryCharges(m_tenancy.text(QStringLiteral("jzlx")), m_tenancy, wholeYuan());
    updateDates();
}

Status CheckIn::payDayChanged()
{
    bool number = false;
    const int day = m_tenancy.text(QStringLiteral("jfdate")).trimmed().toInt(&number);
    if (!number)
        return Status::failure({});
    if (!RentTerms::isValidPayDay(day))
        return Status::failure(RentTerms::PayDayOutOfRange);
    termsChanged();
    return Status::success();
}

void CheckIn::cycleChanged()
{
    const QString cycle = m_tenancy.text(QStringLiteral("jzlx"));
    if (cycle == RentTerms::Daily) {
        m_tenancy.setField(QStringLiteral("jfdate"), 0);
        m_tenancy.setField(QStringLiteral("rzfzts"), 0);
        m_tenancy.setField(QStringLiteral("enddate"), m_tenancy.date(QStringLiteral("startdate")));
        m_tenancy.setField(QStringLiteral("zjyxq_zx"), m_tenancy.date(QStringLiteral("startdate")));
    } else if (const auto due = RentTerms::NextDueDate(cycle, m_tenancy.text(QStringLiteral("jfdate")),
                                                       m_tenancy.date(QStringLiteral("startdate")))) {
        m_tenancy.setField(QStringLiteral("zjyxq_zx"), *due);
    }
    EntryCharges::ComputeEntryCharges(cycle, m_tenancy, wholeYuan());
}

void CheckIn::amountsChanged()
{
    const double due = EntryCharges::total(m_tenancy, wholeYuan());
    m_tenancy.setField(QStringLiteral("hj"), due);
    m_tenancy.setField(QStringLiteral("ysje"), due);
}

void CheckIn::depositsChanged()
{
    double deposits = 0;
    for (int i = 1; i <= 4; ++i)
        deposits += m_tenancy.number(QStringLiteral("yj%1").arg(i));
    m_tenancy.setField(QStringLiteral("sbyj"), deposits);
    amountsChanged();
}

void CheckIn::receivedChanged()
{
    m_tenancy.setField(QStringLiteral("yskye"),
                       RoundMoney(m_tenancy.number(QStringLiteral("ysje")) - m_tenancy.number(QStringLiteral("hj")), false));
}

void CheckIn::tenantChosen(const SelectedTenant& tenant)
{
    if (tenant.id != 0)
        TakeChosenTenant(m_tenancy, tenant);
}

Status CheckIn::save()
{
    const Status filled = CheckRequiredAll({m_tenancy.text(QStringLiteral("zkhname")), m_tenancy.text(QStringLiteral("jzlx")),
                                            m_tenancy.text(QStringLiteral("jfdate"))},
                                           {QStringLiteral("客户名称"), QStringLiteral("收费类型"), QStringLiteral("收费时间")});
    if (!filled)
        return filled;
    if (!RentTerms::isValidPayDay(m_tenancy.integer(QStringLiteral("jfdate"))))
        return Status::failure(RentTerms::PayDayOutOfRange);
    if (m_tenancy.date(QStringLiteral("startdate")) > m_tenancy.date(QStringLiteral("enddate")))
        return Status::failure(QStringLiteral("开始日期不能大于结束日期"));
    Database& db = m_tenancy.database();
    const QVariant unit = m_tenancy.value(QStringLiteral("fw_id"));
    Transaction transaction(db);
    // The unit is let only while it is still vacant: another workstation may have let it since
    // this check-in began.
    SqlStatement letUnit(QStringLiteral("update baseinfo set expand10 = true, expand5 = :rent, zjyxq = :paid, tp = :company, "
                                        "yskye = :owed where flag = 4 and id = :unit and coalesce(expand10, false) = false"));
    letUnit.bind(QStringLiteral("rent"), QString::number(m_tenancy.number(QStringLiteral("fwzj")), 'g', 15))
        .bind(QStringLiteral("paid"), m_tenancy.date(QStringLiteral("zjyxq_zx")))
        .bind(QStringLiteral("company"), m_tenancy.text(QStringLiteral("qymc")))
        .bind(QStringLiteral("owed"), m_tenancy.number(QStringLiteral("yskye")))
        .bind(QStringLiteral("unit"), unit);
    const SqlStatement linkTenant = LinkTenantToUnit(db, m_tenancy);

    const double received = m_tenancy.number(QStringLiteral("hj"));
    m_tenancy.setField(QStringLiteral("kdr"), ProgramValues::current().CurrentOperatorName);
    m_tenancy.setField(QStringLiteral("oprname"), ProgramValues::current().CurrentOperatorName);
    m_tenancy.setField(QStringLiteral("cs_cb_date"), m_tenancy.date(QStringLiteral("startdate")));
    m_tenancy.setField(QStringLiteral("rzzf"), QString::number(received, 'g', 15));
    m_tenancy.setField(QStringLiteral("dxze"), AmountInWords(received));
    m_tenancy.setField(QStringLiteral("jzlx_old"), m_tenancy.text(QStringLiteral("jzlx")));
    m_tenancy.setField(QStringLiteral("istrue"), true);
    const int let = db.changedRows(letUnit);
    if (let == 0)
        return Status::failure(QStringLiteral("房号%1已经入住，不能重复入住！本次入住登记没有保存。")
                                   .arg(m_tenancy.text(QStringLiteral("fw_code"))));
    if (let < 0 || !db.execute(linkTenant) || !m_tenancy.post() || !transaction.commit())
        return Status::failure(QStringLiteral("入住登记保存失败，房屋、客户和入住信息都没有改动：") +
                               (m_tenancy.lastError().isEmpty() ? db.lastError() : m_tenancy.lastError()));
    return Status::success();
}
