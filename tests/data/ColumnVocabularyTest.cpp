/*
 * Checks that every column the vocabularies name exists in its table, reading the real columns
 * through db.columnsOf. Names are gathered per table from plain constants, from per-slot meter
 * structures over ten slots, and from lists such as deposits, custom fees and fixed charges, and
 * each list goes to expectColumns. Several vocabularies share short names such as Id, UnitId and
 * Office, so each is checked in its own block under its own using namespace.
 */
#include "TestDatabase.h"
#include "data/columns/BillColumns.h"
#include "data/columns/BookingDepositColumns.h"
#include "data/columns/BuildingColumns.h"
#include "data/columns/CheckOutColumns.h"
#include "data/columns/CodeTableColumns.h"
#include "data/columns/EquipmentColumns.h"
#include "data/columns/ExpenseColumns.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/NoticeColumns.h"
#include "data/columns/OperatorColumns.h"
#include "data/columns/OtherIncomeColumns.h"
#include "data/columns/SupplementaryChargeColumns.h"
#include "data/columns/RentBillColumns.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/TenantColumns.h"
#include "data/columns/TenantEventColumns.h"
#include "data/columns/UnitColumns.h"
#include "data/columns/UtilityBillColumns.h"

class ColumnVocabularyTest : public DatabaseTest {
protected:
    // Each name is lowered before the lookup, so the vocabulary may spell a column with capitals;
    // an empty result from columnsOf means the table is missing.
    void expectColumns(const QString& table, const QStringList& names)
    {
        const QStringList stored = db.columnsOf(table);
        // An ASSERT in this helper ends only the helper, so a missing table fails that check and
        // the test goes on to the next table.
        ASSERT_FALSE(stored.isEmpty()) << table.toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(stored.contains(name.toLower())) << "no column " << name.toStdString() << " in " << table.toStdString();
    }
};

// Every name the vocabulary gives a column is a column of its table in the schema the program makes.
TEST_F(ColumnVocabularyTest, EveryNamedColumnIsInItsTable)
{
    using namespace Qt::Literals::StringLiterals;
    // Booking deposits, buildings, code tables, equipment, expenses, notices, operators, other
    // income, tenants, tenant events and units all keep their columns in baseinfo, so one list
    // covers them.
    const QStringList codeTable{
        BookingDepositColumn::UnitCode, BookingDepositColumn::UnitId, BookingDepositColumn::Office, BookingDepositColumn::BookedBy,
        BookingDepositColumn::Phone, BookingDepositColumn::Amount, BookingDepositColumn::AmountInWords, BookingDepositColumn::Date,
        BuildingColumn::Address, BuildingColumn::Number, BuildingColumn::LettingType, BuildingColumn::UnitType,
        CodeTableColumn::Kind, CodeTableColumn::Details, CodeTableColumn::LockedBy, CodeTableColumn::LockedAt,
        CodeTableColumn::Amount, CodeTableColumn::AmountInWords, CodeTableColumn::EntryDate,
        EquipmentColumn::Name, EquipmentColumn::Price, EquipmentColumn::Amount,
        ExpenseColumn::Title, ExpenseColumn::TypeName, ExpenseColumn::TypeId, ExpenseColumn::Amount, ExpenseColumn::AmountInWords,
        ExpenseColumn::Spent, ExpenseColumn::EnteredBy,
        NoticeColumn::Title, NoticeColumn::Registered, NoticeColumn::ValidUntil,
        OperatorColumn::LoginName, OperatorColumn::Password, OperatorColumn::DisplayName, OperatorColumn::MayUseConsole,
        OperatorColumn::MayBrowse, OperatorColumn::MaySeeToday, OperatorColumn::MayEditTenants, OperatorColumn::MayCorrectCharges,
        OperatorColumn::MayEditUnits,
        OtherIncomeColumn::UnitCode, OtherIncomeColumn::UnitId, OtherIncomeColumn::TenantName, OtherIncomeColumn::Company,
        OtherIncomeColumn::TypeName, OtherIncomeColumn::TypeId, OtherIncomeColumn::Amount, OtherIncomeColumn::AmountInWords,
        OtherIncomeColumn::Received, OtherIncomeColumn::Office,
        TenantColumn::Name, TenantColumn::Code, TenantColumn::EnterpriseType, TenantColumn::Sex, TenantColumn::IdNumber,
        TenantColumn::Contact, TenantColumn::Phone, TenantColumn::NativePlace, TenantColumn::BuildingAddress,
        TenantColumn::CompanyName, TenantColumn::UnitId, TenantColumn::BirthDate, TenantColumn::ChosenForGreeting,
        TenantColumn::Registered, TenantColumn::Retired, TenantColumn::BankAccount, TenantColumn::Remarks,
        TenantColumn::GreetingsSent, TenantColumn::CurrentUnitCode, TenantColumn::Photo, TenantColumn::Active,
        TenantEventColumn::Title, TenantEventColumn::TenantId, TenantEventColumn::Date,
        UnitColumn::Code, UnitColumn::RoomNumber, UnitColumn::InternalCode, UnitColumn::CompanyName, UnitColumn::DisplayOrder,
        UnitColumn::Area, UnitColumn::RentPerArea, UnitColumn::EquipmentList, UnitColumn::DepositTotal, UnitColumn::Rent,
        UnitColumn::WaterMasterMeter, UnitColumn::BuildingNumber, UnitColumn::UnitTypeId, UnitColumn::LastCheckOut,
        UnitColumn::Let, UnitColumn::SharedColdWater, UnitColumn::ColdWaterPerHead, UnitColumn::ManagementFee,
        UnitColumn::OtherFee, UnitColumn::FixedPublicCharge, UnitColumn::LettingType, UnitColumn::FixedPublicAmount,
        UnitColumn::Details, UnitColumn::ManagementFeeAtCheckIn, UnitColumn::OtherFeeAtCheckIn, UnitColumn::Office,
        UnitColumn::UnitTypeName, UnitColumn::UnitTypeText, UnitColumn::Occupant, UnitColumn::Balance,
        UnitColumn::RentPaidUntil, UnitColumn::ManagementFeePrice, UnitColumn::PowerMasterMeter};
    expectColumns(u"baseinfo"_s, codeTable);

    QStringList billMeters, unitMeters, checkOutMeters, openingReadings;
    // Each of the ten meter slots adds its bill columns for cb, its per-unit settings for
    // baseinfo, its check-out columns for tf and its opening reading for client_into.
    for (int slot = 0; slot < 10; ++slot) {
        const UtilityBillColumn::Meter& meter = UtilityBillColumn::Meters[slot];
        billMeters << meter.reading << meter.previous << meter.usage << meter.fee << meter.lossFee << meter.price
                   << meter.replaced << meter.previousUsage;
        const UtilityBillColumn::MeterNames& names = UtilityBillColumn::names(slot);
        unitMeters << names.unitPrice << names.multiplier << names.lossRate << names.minimum;
        // A check-out row reuses the bill's previous-reading and fee names for its slot, so those
        // cb names must also be in tf.
        checkOutMeters << CheckOutColumn::Meters[slot].usage << CheckOutColumn::Meters[slot].finalReading << meter.previous
                       << meter.fee;
        openingReadings << TenancyColumn::OpeningReadings[slot].column;
    }
    expectColumns(u"cb"_s, billMeters);
    expectColumns(u"baseinfo"_s, unitMeters);
    // Tenancy deposits are checked in client_into with the opening readings and again in tf.
    for (QLatin1String deposit : TenancyColumn::Deposits)
        openingReadings << deposit;
    {
        using namespace TenancyColumn;
        expectColumns(u"client_into"_s,
                      openingReadings + QStringList{Id, UnitId, UnitCode, UnitInternalCode, Office, TenantId, TenantName, Company,
                                                    Phone, IdNumber, Active, Start, End, Cycle, CycleAtCheckIn, PayDay, Rent,
                                                    RentPaidUntil, FirstRentPaidUntil, DaysCharged, EntryRent, DepositTotal, Received,
                                                    Due, FurtherAmount, Balance, ReceivedText, AmountInWords, Heads, TermMonths,
                                                    NewCheckIn, RegisteredOn, RegisteredBy, Operator, LastReadOn, CheckedOut,
                                                    ManagementFeeExempt, OtherFeeExempt, ColdWaterFeeExempt, RentRise, EntryManagementFee,
                                                    EntryOtherFee});
    }
    {
        using namespace CheckOutColumn;
        expectColumns(u"tf"_s, checkOutMeters + QStringList{Id, UnitId, UnitCode, Office, Clerk, TenantId, TenantName, Company, Phone,
                                                            Cycle, Rent, AmountInWords, Deposit, RentDue, Penalty, Balance, Refund,
                                                            CheckOutDate, RefundDate});
        QStringList deposits;
        for (QLatin1String deposit : TenancyColumn::Deposits)
            deposits << deposit;
        expectColumns(u"tf"_s, deposits);
    }
    {
        using namespace SupplementaryChargeColumn;
        // The named supplementary-charge columns and its Amounts list all belong to bfy.
        QStringList named{Id, UnitId, UnitCode, Office, TenantId, Tenant, Company, Paid, BalanceBefore, Received, Left, AmountInWords,
                          Details};
        for (QLatin1String amount : Amounts)
            named << amount;
        expectColumns(u"bfy"_s, named);
    }

    QStringList charges, unitCharges;
    // A fixed charge has one column on the charging tables and another on the unit; the first is
    // checked in cb, cb_zj, tf and bfy, the second in baseinfo.
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges) {
        charges << charge.column;
        unitCharges << charge.unitColumn;
    }
    for (const QString& table : {u"cb"_s, u"cb_zj"_s, u"tf"_s, u"bfy"_s})
        expectColumns(table, charges);
    {
        using namespace BillColumn;
        // cb and cb_zj share the whole bill vocabulary and each custom fee; UnitInternalCode and
        // the two master meters are checked only in cb, the rent-bill extras only in cb_zj.
        for (const QString& table : {u"cb"_s, u"cb_zj"_s})
            expectColumns(table, {Id, UnitId, UnitCode, Office, Year, Month, Settled, PeriodFrom, PeriodTo, PayDay, SettlementDay,
                                  Cycle, Rent, NewRent, Paid, Balance, AmountInWords, MadeBy, CollectedBy, Collected, Current,
                                  TenantId, Tenant, Company, Phone, IdNumber, BillMonth, ContractEnd, ContractStart, ManagementFee,
                                  OtherFee, Heads, Total, LateFee, Due, Carried, CollectedOn, Billed});
        // Custom fees are checked one at a time, each as a one-name list.
        for (const QString& table : {u"cb"_s, u"cb_zj"_s})
            for (QLatin1String fee : CustomFees)
                expectColumns(table, {fee});
        expectColumns(u"cb"_s, {UnitInternalCode, WaterMasterMeter, PowerMasterMeter});
        expectColumns(u"cb_zj"_s, {RentPaidUntil, RentBillColumn::ManagementFeeOfCycle, RentBillColumn::OtherFeeOfCycle,
                                   RentBillColumn::DaysOverdue});
    }
    expectColumns(u"baseinfo"_s, unitCharges);
}
