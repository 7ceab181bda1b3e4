/*
 * Holds the tenant register's queries, the creation of a tenant from an identity card, and
 * TenantEditor. TenantEditor drives Tclass_ctr_Baseinfo's add, edit, save and cancel on the
 * register's dataset for flag-2 rows. Tenants are baseinfo rows with flag 2. Retiring clears
 * istrue instead of deleting the row, and the active-tenant queries filter on istrue.
 * idNumberLeft() fills native place, birth date and sex from a number that DecodeIdNumber accepts.
 */
#include "premises/TenantRegister.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordServices.h"
#include "data/columns/TenantColumns.h"
#include "framework/Clock.h"
#include "premises/CardReader.h"
#include "premises/IdNumber.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSqlQuery>

namespace {
constexpr int TenantKind = 2;
// The left join on flag 4 keeps tenants whose expand8 names no unit, with unitcode NULL. The text
// ends in a condition, so search() can append further ones with "and".
const QString ActiveTenants = QStringLiteral(
    "select t.*, u.code as unitcode from baseinfo t left join baseinfo u on u.id = t.expand8 and u.flag = 4 where "
    "t.flag = 2 and t.istrue = true");
} // namespace

namespace TenantRegister {

SqlStatement activeTenants() { return ActiveTenants + QStringLiteral(" order by t.id"); }

SqlStatement search(const QString& name, const QString& idNumber)
{
    // Like the tenancy search, coalesce lets rows with a NULL name or number still be compared
    // against the patterns.
    SqlStatement statement(ActiveTenants + QStringLiteral(" and coalesce(t.name, '') like :name escape '\\' and "
                                                          "coalesce(t.expand2, '') like :number escape '\\' order by t.id"));
    statement.bind(QStringLiteral("name"), LikeContains(name))
        .bind(QStringLiteral("number"), LikeContains(idNumber));
    return statement;
}

// Returns the codes of flag-115 rows in id order, or an empty list when the query fails.
QStringList enterpriseTypes(Database& db)
{
    QStringList types;
    QSqlQuery query;
    if (db.run(query, QStringLiteral("select code from baseinfo where flag = 115 order by id"))) {
        while (query.next())
            types << query.value(0).toString();
    }
    return types;
}

Result<int> createFromCard(Database& db, const CardHolder& holder, const CardTenant& extra, const QString& companyName,
                           const QString& appDir, const QString& photoFile)
{
    // The number names the photo file: only the digits (and final X) of a real number may do that.
    static const QRegularExpression IdNumberForm(QStringLiteral("^(\\d{15}|\\d{17}[\\dXx])$"));
    if (!IdNumberForm.match(holder.idNumber).hasMatch())
        return Result<int>::failure(QStringLiteral("身份证号码“%1”不正确，客户资料没有保存！").arg(holder.idNumber));
    // appDir is joined directly, so it must end with a separator. For example, "C:/app/" gives
    // "C:/app/image/<number>.bmp".
    const QString photo = appDir + QStringLiteral("image/") + holder.idNumber + QStringLiteral(".bmp");
    Transaction transaction(db);
    // NextId yielding 0 is treated as a failure in the check after the insert.
    const int id = NextId(db, QStringLiteral("baseinfo"));
    SqlStatement insert(QStringLiteral(
        "insert into baseinfo (id, flag, code, expand7, expand8, expand15, expand3, expand2, expand1, expand9, expand5, "
        "expand4, name, expand19, dxze, tp, istrue) values (:id, 2, :code, :comp, 1, :today, :company, :number, :sex, "
        ":birth, :native, :phone, :name, :bank, :type, :photo, true)"));
    // The new row's code is its id as text, expand8 is the literal 1, and expand15 is today.
    insert.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("code"), QString::number(id))
        .bind(QStringLiteral("comp"), companyName)
        .bind(QStringLiteral("today"), Clock::today())
        .bind(QStringLiteral("company"), extra.company)
        .bind(QStringLiteral("number"), holder.idNumber)
        .bind(QStringLiteral("sex"), holder.sex)
        .bind(QStringLiteral("birth"), QDate::fromString(holder.birth, QStringLiteral("yyyyMMdd")))
        .bind(QStringLiteral("native"), holder.nativePlace())
        .bind(QStringLiteral("phone"), extra.phone.trimmed())
        .bind(QStringLiteral("name"), holder.name.trimmed())
        .bind(QStringLiteral("bank"), extra.bankAccount)
        .bind(QStringLiteral("type"), extra.enterpriseType)
        .bind(QStringLiteral("photo"), photo);
    // The photo is copied only after the commit, so a failed save leaves the image folder
    // untouched.
    if (id == 0 || !db.execute(insert) || !transaction.commit())
        return Result<int>::failure(QStringLiteral("客户资料保存失败：") + db.lastError());
    QDir().mkpath(appDir + QStringLiteral("image"));
    // QFile::copy does not overwrite an existing file, so the old photo for this number is removed
    // first.
    QFile::remove(photo);
    QFile::copy(photoFile, photo);
    return id;
}

} // namespace TenantRegister

TenantEditor::TenantEditor(Dataset& tenants, QString companyName, ModeSwitch toggleEditMode, GroupBlacklist::Lookup blacklist)
    : m_tenants(tenants), m_company(std::move(companyName)), m_toggle(std::move(toggleEditMode)), m_blacklist(std::move(blacklist))
{
}

// AddRecord with kind 2 gives the new id. The code, company, unit id 1, registration date and
// active flag are then set on the new row.
Status TenantEditor::add()
{
    const Result<int> id = Tclass_ctr_Baseinfo::instance().AddRecord(m_tenants, TenantKind, m_toggle);
    if (!id)
        return Status::failureOf(id);
    m_tenants.setField(TenantColumn::Code, QString::number(*id));
    m_tenants.setField(TenantColumn::CompanyName, m_company);
    m_tenants.setField(TenantColumn::UnitId, 1);
    m_tenants.setField(TenantColumn::Registered, Clock::today());
    m_tenants.setField(TenantColumn::Active, true);
    return Status::success();
}

Status TenantEditor::edit()
{
    // An empty dataset gives a failure with no message instead of calling EditRecord.
    if (m_tenants.isEmpty())
        return Status::failure({});
    return Tclass_ctr_Baseinfo::instance().EditRecord(m_tenants, m_toggle);
}

Status TenantEditor::save(const Confirm& confirm)
{
    // The name is checked before anything else. The telephone is trimmed before the blacklist
    // check and the save, so stray spaces are never stored.
    if (Status named = CheckRequired(m_tenants.text(TenantColumn::Name), QStringLiteral("客户名称")); !named)
        return named;
    m_tenants.setField(TenantColumn::Phone, m_tenants.text(TenantColumn::Phone).trimmed());
    // The blacklist check uses the identity number and name, and may ask the clerk via confirm. A
    // refusal returns a failure with no message.
    if (!GroupBlacklist::allowsRegistering(m_blacklist, confirm, m_tenants.text(TenantColumn::IdNumber), m_tenants.text(TenantColumn::Name)))
        return Status::failure({});
    return Tclass_ctr_Baseinfo::instance().SaveRecord(TenantKind, m_tenants, m_toggle, QStringLiteral("客户资料"),
                                                      m_tenants.text(QStringLiteral("code")));
}

void TenantEditor::cancel() { Tclass_ctr_Baseinfo::instance().CancelEdit(m_tenants, m_toggle); }

Status TenantEditor::retire(const Confirm& confirm)
{
    // Asks before checking the dataset. An empty dataset or one that cannot enter edit mode yields
    // a failure with no message.
    if (!confirm(QStringLiteral("是否要注销该客户资料!")) || m_tenants.isEmpty() || !m_tenants.edit())
        return Status::failure({});
    // The row is kept. Clearing Active removes it from the istrue-filtered queries, and the
    // retirement date is today.
    m_tenants.setField(TenantColumn::Active, false);
    m_tenants.setField(TenantColumn::Retired, Clock::today());
    return PostAndReopen(m_tenants);
}

void TenantEditor::idNumberLeft()
{
    const QString number = m_tenants.text(TenantColumn::IdNumber);
    TIDNumInfo info;
    // Nothing changes when the number is empty or DecodeIdNumber rejects it.
    if (number.isEmpty() || !DecodeIdNumber(number, &info))
        return;
    const QString region = RegionTable::shared().RegionName(info.regionCode);
    // An unknown region code leaves the native place the clerk typed.
    if (!region.isEmpty())
        m_tenants.setField(TenantColumn::NativePlace, region);
    m_tenants.setField(TenantColumn::BirthDate, info.birthDate);
    // info.sex 1 gives "男", and any other value gives "女".
    m_tenants.setField(TenantColumn::Sex, info.sex == 1 ? QStringLiteral("男") : QStringLiteral("女"));
}

SqlStatement TenantRegister::activeTenant(int tenantId)
{
    // Unlike tenant() in the tenant file, this query also requires istrue, so a retired tenant
    // yields no row.
    SqlStatement statement(QStringLiteral("select * from baseinfo where flag = 2 and istrue = true and id = :id"));
    return statement.bind(QStringLiteral("id"), tenantId);
}
