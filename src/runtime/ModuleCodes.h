#pragma once

#include <QString>

// The program's modules by code: the code an action opens, the code a window works under while
// it is open (its fields, permissions and captions are looked up by it), the code a window
// registers itself for.
namespace ModuleCode {
enum : int {
    None = 0,
    TenantOverview = 1,
    TodaysFigures = 2,
    Reservations = 4,
    BasicSettings = 5,
    BatchReading = 9,
    ProfitCharts = 10,
    EnterpriseTypes = 11,
    Tenants = 13,
    Units = 14,
    OtherIncome = 17,
    TenantEvents = 18,
    FitOutDeposits = 19,
    Supplier = 22,
    CheckIn = 26,
    MeterReading = 27,
    Collection = 28,
    Operators = 35,
    ChangePassword = 40,
    Exit = 41,
    Backup = 42,
    Restore = 43,
    ReadingsBrowse = 52,
    UtilityPaymentsBrowse = 53,
    UnitTypes = 66,
    HomePage = 68,
    Buildings = 81,
    ExpenseTypes = 83,
    Expenses = 84,
    CheckOutCorrection = 87,
    CheckOutsBrowse = 90,
    ServiceCompanies = 100,
    Console = 109,
    BrowseHub = 110,
    ErrorCorrection = 111,
    UtilityCorrection = 112,
    CheckInsBrowse = 113,
    MonthlyStatement = 115,
    DailyStatement = 119,
    Notices = 160,
    WorkRequests = 176,
    WorkApproval = 177,
    Alliance = 179,
    Principals = 190,
    SafetyInspections = 191,
    WeeklyReportEntry = 192,
    WeeklyReports = 193,
    TaskAssignment = 196,
    StaffTasks = 197,
    ContactSheets = 199,
    Equipment = 200,
    UnitEquipment = 201,
    IncomeTypes = 203,
    TenantChanges = 204,
    SmsNotices = 300,
    RentCorrection = 301,
    RentPaymentsBrowse = 302,
};

// Shown for an action whose module this edition does not have.
inline const QString NoSuchModuleText = QStringLiteral("没有该功能,请于供应商联系!");
} // namespace ModuleCode
