/*
 * Drives the add, edit, save, cancel and delete steps for kind-4 unit records through
 * Tclass_ctr_Baseinfo on a shared Dataset, filling defaults on add and checking fields on save.
 * Its only state of its own is m_previousInternalCode: edit records the internal code the row had,
 * add clears it, and save uses it so that a row being edited does not clash with its own code. The
 * box-leave hooks recompute derived fields with UnitRegister helpers and write them straight into
 * the current row.
 */
#include "premises/UnitEditor.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordLocks.h"
#include "data/RecordServices.h"
#include "data/columns/UnitColumns.h"
#include "premises/UnitRegister.h"

#include <QSqlQuery>

namespace {
// The baseinfo flag value that marks unit rows; save's duplicate query writes the same value
// literally as flag = 4.
constexpr int UnitKind = 4;
const QString UnitNoun = QStringLiteral("房屋信息");
} // namespace

UnitEditor::UnitEditor(Dataset& units, QString companyName, ModeSwitch toggleEditMode)
    : m_units(units), m_company(std::move(companyName)), m_toggle(std::move(toggleEditMode))
{
}

void UnitEditor::setNumberText(const QString& column, double value)
{
    // Writes the number as text with up to 15 significant digits, which hides float noise: 0.1 +
    // 0.2 is stored as "0.3", and 50 × 30 as "1500".
    m_units.setField(column, QString::number(value, 'g', 15));
}

Status UnitEditor::add()
{
    // Forgets any code remembered by an earlier edit.
    m_previousInternalCode.clear();
    // Defaults are written only after the base add succeeds; on failure its status is returned and
    // this method writes nothing.
    if (const Result<int> added = Tclass_ctr_Baseinfo::instance().AddRecord(m_units, UnitKind, m_toggle); !added)
        return Status::failureOf(added);
    // These columns get the text "0", matching how setNumberText writes them and how save and the
    // leave hooks read them as text; the next group is set as numbers.
    for (QLatin1String column : {UnitColumn::Area, UnitColumn::DepositTotal, UnitColumn::Rent, UnitColumn::FixedPublicAmount,
                                 UnitColumn::RentPerArea})
        m_units.setField(column, QStringLiteral("0"));
    for (QLatin1String column :
         {UnitColumn::ManagementFee, UnitColumn::OtherFee, UnitColumn::ManagementFeePrice, UnitColumn::ColdWaterPerHead})
        m_units.setField(column, 0.0);
    m_units.setField(UnitColumn::Office, QStringLiteral("管理处"));
    m_units.setField(UnitColumn::WaterMasterMeter, QStringLiteral("总水表"));
    m_units.setField(UnitColumn::PowerMasterMeter, QStringLiteral("总电表"));
    // One loop fills the numbered column families: six field columns, four yj columns and ten each
    // of shl, z and sbsl are set to zero, while the ten bl columns start at 1.
    for (int i = 1; i <= 10; ++i) {
        if (i <= 6)
            m_units.setField(QStringLiteral("field%1").arg(i), 0.0);
        if (i <= 4)
            m_units.setField(QStringLiteral("yj%1").arg(i), 0.0);
        m_units.setField(QStringLiteral("shl%1").arg(i), 0.0);
        m_units.setField(QStringLiteral("z%1").arg(i), 0.0);
        m_units.setField(QStringLiteral("sbsl%1").arg(i), 0.0);
        m_units.setField(QStringLiteral("bl%1").arg(i), 1.0);
    }
    m_units.setField(UnitColumn::CompanyName, m_company);
    m_units.setField(UnitColumn::Let, false);
    return Status::success();
}

Status UnitEditor::edit(const QString& operatorName)
{
    // An empty register has no current row to lock or edit.
    if (m_units.isEmpty())
        return Status::failure(QStringLiteral("没有需要编辑的房屋信息!"));
    // The lock check runs before the internal code is remembered, so a refused edit leaves the
    // remembered code as it was.
    if (Status unlocked = RecordLocks::LockCheck(m_units, operatorName); !unlocked)
        return unlocked;
    // save leaves this code out of its duplicate check, so keeping the unit's own internal code
    // passes while taking another unit's fails.
    m_previousInternalCode = m_units.text(UnitColumn::InternalCode);
    return Tclass_ctr_Baseinfo::instance().EditRecord(m_units, m_toggle);
}

Status UnitEditor::save(const QString& unitTypeText)
{
    // Values and captions pair by position, and all four fields are checked in one call.
    const Status filled = CheckRequiredAll({m_units.text(UnitColumn::Code), m_units.text(UnitColumn::UnitTypeId),
                                            m_units.text(UnitColumn::BuildingNumber), m_units.text(UnitColumn::Office)},
                                           {QStringLiteral("房号"), QStringLiteral("出租类型"), QStringLiteral("房屋地址"),
                                            QStringLiteral("管理处")});
    if (!filled)
        return filled;
    const QString area = m_units.text(UnitColumn::Area).trimmed();
    if (area.isEmpty() || area.toDouble() == 0)
        return Status::failure(QStringLiteral("请填写房屋面积！"));
    const bool inserting = m_units.state() == Dataset::State::Insert;
    const QString internalCode = m_units.text(UnitColumn::InternalCode);
    // An empty internal code skips the uniqueness check.
    if (!internalCode.isEmpty()) {
        // On insert, any unit holding the code blocks the save. On edit, rows that still carry the
        // remembered previous code are left out. A failed query counts as no clash.
        SqlStatement taken(QStringLiteral("select id from baseinfo where flag = 4 and dxze = :code") +
                           (inserting ? QString() : QStringLiteral(" and dxze <> :previous")));
        taken.bind(QStringLiteral("code"), internalCode).bind(QStringLiteral("previous"), m_previousInternalCode);
        QSqlQuery query;
        if (m_units.database().run(query, taken) && query.next())
            return Status::failure(QStringLiteral("内部编码已经存在,请输入其他编码!"));
    }
    // The room number is taken before Code is rewritten: code "101" in building "A" gives
    // RoomNumber "101" and Code "A#101", and a code typed as "A#101" gives the same pair.
    const QString code = m_units.text(UnitColumn::Code);
    m_units.setField(UnitColumn::RoomNumber, UnitRegister::roomOf(code));
    const QString stored = UnitRegister::storedCode(m_units.text(UnitColumn::BuildingNumber), code);
    m_units.setField(UnitColumn::Code, stored);
    if (m_units.text(UnitColumn::FixedPublicAmount).isEmpty())
        m_units.setField(UnitColumn::FixedPublicAmount, QStringLiteral("0"));
    m_units.setField(UnitColumn::UnitTypeName, unitTypeText);
    // On insert the display order takes whatever id the new row holds at this point.
    if (inserting)
        m_units.setField(UnitColumn::DisplayOrder, m_units.value(QStringLiteral("id")));
    // The rewritten code is passed along with the noun for the save.
    return Tclass_ctr_Baseinfo::instance().SaveRecord(UnitKind, m_units, m_toggle, UnitNoun, stored);
}

void UnitEditor::cancel() { Tclass_ctr_Baseinfo::instance().CancelEdit(m_units, m_toggle); }

Status UnitEditor::remove(const QString& operatorName, const Confirm& confirm)
{
    // With nothing selected, this fails without a message text.
    if (m_units.isEmpty())
        return Status::failure({});
    // A let unit is refused here, so it never reaches the lock check.
    if (m_units.flag(UnitColumn::Let))
        return Status::failure(QStringLiteral("该房屋已经租出,不能删除,请先进行退房处理,再进行删除!"));
    if (Status unlocked = RecordLocks::LockCheck(m_units, operatorName); !unlocked)
        return unlocked;
    return Tclass_ctr_Baseinfo::instance().DeleteRecord(UnitKind, m_units, false, UnitNoun, confirm, operatorName);
}

void UnitEditor::areaOrRateLeft()
{
    // For example, area 50 with a rent per area of 30 gives Rent "1500", and the same area with a
    // fee price of 2 gives ManagementFee 100, which is stored as a number rather than text.
    const double area = m_units.text(UnitColumn::Area).toDouble();
    setNumberText(UnitColumn::Rent, UnitRegister::rentOf(area, m_units.text(UnitColumn::RentPerArea).toDouble()));
    m_units.setField(UnitColumn::ManagementFee, UnitRegister::rentOf(area, m_units.number(UnitColumn::ManagementFeePrice)));
}

void UnitEditor::depositLeft()
{
    // For example, yj values of 1000, 200, 300 and 0 give DepositTotal "1500".
    setNumberText(UnitColumn::DepositTotal,
                  UnitRegister::depositTotal(m_units.number(QStringLiteral("yj1")), m_units.number(QStringLiteral("yj2")),
                                             m_units.number(QStringLiteral("yj3")), m_units.number(QStringLiteral("yj4"))));
}

void UnitEditor::buildingLeft()
{
    // When no building matches, both texts come back empty, so leaving the box clears LettingType
    // and UnitTypeText.
    const auto [lettingType, unitType] =
        UnitRegister::buildingTypes(m_units.database(), m_units.text(UnitColumn::BuildingNumber));
    m_units.setField(UnitColumn::LettingType, lettingType);
    m_units.setField(UnitColumn::UnitTypeText, unitType);
}

void UnitEditor::codeLeft()
{
    // Leaving an empty code box must not fix the internal code to the bare building number.
    if (!m_units.text(UnitColumn::InternalCode).isEmpty() || m_units.text(UnitColumn::Code).trimmed().isEmpty())
        return;
    // Building "A" and code "101" give "A101", with no "#" between them, unlike the stored code.
    m_units.setField(UnitColumn::InternalCode, UnitRegister::defaultInternalCode(m_units.text(UnitColumn::BuildingNumber),
                                                                                m_units.text(UnitColumn::Code)));
}
