#pragma once

#include "data/SqlStatement.h"

#include <QDate>

// The statements of the query and statement windows; filters are bound, a typed room number or
// name matches literally, and an empty filter matches rows whose column is empty.
namespace ReportQueries {

// 今天情况: the ledger rows (after a build) with the unit's type and the current tenancy's dates.
SqlStatement ledgerDetail(const QString& unitCode, const QString& tenantName);
// 日收费报表: the ledger summed by management office and day.
SqlStatement dailySummary();

// 退房浏览: the check-outs of the days.
SqlStatement checkOuts(const QDate& from, const QDate& to);
// 客户入住浏览: the check-ins booked on the days, newest first.
SqlStatement checkIns(const QDate& from, const QDate& to, const QString& unitCode, const QString& internalCode);

enum class Bills { Readings, PaidUtilities, PaidRent };
// 抄表数据浏览 / 水电收费浏览 / 租金收费浏览: the bills of the months (yyyymm, both included).
SqlStatement bills(Bills which, int fromMonth, int toMonth, const QString& unitCode, const QString& internalCode);

} // namespace ReportQueries
