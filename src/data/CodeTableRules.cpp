/*
 * Answers yes-or-no questions about the baseinfo code table and the client_into tenancies, each by
 * running one select and asking only whether a row came back. A query that fails counts as no row,
 * so the free and unused checks then answer true.
 */
#include "data/CodeTableRules.h"

#include "data/Database.h"
#include "data/columns/BuildingColumns.h"

#include <QSqlQuery>

namespace {
constexpr int BuildingKind = 16;
constexpr int UnitTypeKind = 13;

// True only when the statement ran and gave at least one row.
bool exists(Database& db, const SqlStatement& statement)
{
    QSqlQuery query;
    return db.run(query, statement) && query.next();
}
} // namespace

QString CodeColumnOf(int kind) { return kind == BuildingKind ? QString(BuildingColumn::Number) : QStringLiteral("code"); }

bool IsUnitVacant(Database& db, int unitId)
{
    SqlStatement statement(QStringLiteral("select id from baseinfo where flag = 4 and expand10 = false and id = :id"));
    statement.bind(QStringLiteral("id"), unitId);
    return exists(db, statement);
}

Result<QString> RentCycleOf(Database& db, const SqlStatement& whereClause)
{
    QSqlQuery query;
    // No row, a failed run and an empty value all give an empty cycle, which is reported as the
    // failure below.
    const QString cycle = db.run(query, SqlStatement(QStringLiteral("select jzlx from client_into")).append(whereClause)) && query.next() ? query.value(0).toString() : QString();
    if (cycle.isEmpty())
        return Result<QString>::failure(QStringLiteral("客户入住的地方存在没有设置[收费类型]的记录,请先在客户入住功能里进行纠"
                                                       "正,再进行处理!"));
    return cycle;
}

bool CodeIsFreeForNew(Database& db, int kind, const QString& code)
{
    // The column name is spliced into the text, not bound; it comes only from CodeColumnOf.
    SqlStatement statement(QStringLiteral("select id from baseinfo where flag = :kind and %1 = :code").arg(CodeColumnOf(kind)));
    statement.bind(QStringLiteral("kind"), kind).bind(QStringLiteral("code"), code);
    return !exists(db, statement);
}

bool CodeIsFreeForEdit(Database& db, int kind, const QString& code, const QString& previousCode)
{
    const QString column = CodeColumnOf(kind);
    // When code equals previousCode the two conditions exclude each other, so keeping "A01" as
    // "A01" finds no row and counts as free.
    SqlStatement statement(
        QStringLiteral("select id from baseinfo where flag = :kind and %1 = :code and %1 <> :previous").arg(column));
    statement.bind(QStringLiteral("kind"), kind)
        .bind(QStringLiteral("code"), code)
        .bind(QStringLiteral("previous"), previousCode);
    return !exists(db, statement);
}

bool IsUnused(Database& db, int kind, int id)
{
    // Only unit types (kind 13) are checked; every other kind counts as unused.
    if (kind != UnitTypeKind)
        return true;
    SqlStatement statement(QStringLiteral("select id from baseinfo where flag = 4 and expand8 = :id"));
    statement.bind(QStringLiteral("id"), id);
    return !exists(db, statement);
}
