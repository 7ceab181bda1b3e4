#pragma once

#include "framework/Result.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class Database;

// 数据整理: makes the copies units, tenants, tenancies and unpaid bills keep of each other agree
// again — let flags, tenant names, phones and companies, contract ends, new rents, unit codes and
// offices. Only current tenancies and unpaid bills are touched. All nine steps in one transaction.
namespace ConsistencyConsole {

// Each step's caption and the rows it changed.
using Report = QList<QPair<QString, int>>;

inline constexpr int StepCount = 9;

// `progress` is told after each step; a failing step rolls the whole run back. The run's row of the
// operation log, by `operatorName`, lists the rows each step repaired.
Result<Report> run(Database& db, const QString& operatorName, const std::function<void(int done)>& progress = {});

// The report as the window shows it.
QString describe(const Report& report);

} // namespace ConsistencyConsole
