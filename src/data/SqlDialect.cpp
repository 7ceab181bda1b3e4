/*
 * Maps the engine-neutral schema and statements onto SQLite or PostgreSQL text: column type names,
 * helper functions created in the database, a transaction lock, case-insensitive searches and a
 * table count. Each function takes the engine and returns a string or list ready to run, and
 * several return an empty result where the engine needs no statement at all.
 */
#include "data/SqlDialect.h"

#include <QRegularExpression>

namespace SqlDialect {

QString columnType(SqlEngine engine, ColumnType type)
{
    // Text is unbounded on SQLite but capped at 255 characters on PostgreSQL, so longer values
    // belong in Memo; Date and DateTime are stored as text on SQLite, which the registered helper
    // functions parse.
    const bool lite = engine == SqlEngine::SQLite;
    switch (type) {
    case ColumnType::Key:
        return lite ? QStringLiteral("integer primary key") : QStringLiteral("integer primary key");
    case ColumnType::AutoKey:
        return lite ? QStringLiteral("integer primary key autoincrement") : QStringLiteral("serial primary key");
    case ColumnType::Integer:
    case ColumnType::MonthKey:
        return QStringLiteral("integer");
    case ColumnType::Number:
        return lite ? QStringLiteral("double") : QStringLiteral("double precision");
    case ColumnType::Text:
        return lite ? QStringLiteral("text") : QStringLiteral("varchar(255)");
    case ColumnType::Memo:
        return QStringLiteral("text");
    case ColumnType::Date:
        return lite ? QStringLiteral("text") : QStringLiteral("date");
    case ColumnType::DateTime:
        return lite ? QStringLiteral("text") : QStringLiteral("timestamp");
    // The flag types carry their default inside the type text, written as 0 or 1 on SQLite and as
    // false or true on PostgreSQL.
    case ColumnType::Flag:
        return lite ? QStringLiteral("boolean default 0") : QStringLiteral("boolean default false");
    case ColumnType::FlagDefaultTrue:
        return lite ? QStringLiteral("boolean default 1") : QStringLiteral("boolean default true");
    }
    // Reached only for a value outside the enum, since every enumerator returns above.
    return QStringLiteral("text");
}

QStringList helperFunctionDefinitions(SqlEngine engine)
{
    // SQLite gets nothing here because its versions are registered on the connection by
    // registerSqliteFunctions.
    if (engine == SqlEngine::SQLite)
        return {};
    // Same names and argument counts as the SQLite versions, so statements run unchanged on either
    // engine; date subtraction gives whole days, and months_between counts calendar months only,
    // e.g. 2024-01-31 to 2024-02-01 gives 1.
    return {
        QStringLiteral("create or replace function monthkey(d date) returns integer language sql immutable as "
                       "$$ select (extract(year from d) * 100 + extract(month from d))::integer $$"),
        QStringLiteral("create or replace function daykey(d date) returns text language sql immutable as "
                       "$$ select to_char(d, 'YYYYMMDD') $$"),
        QStringLiteral("create or replace function days_between(a date, b date) returns integer language sql "
                       "immutable as $$ select b - a $$"),
        QStringLiteral("create or replace function months_between(a date, b date) returns integer language sql "
                       "immutable as $$ select ((extract(year from b) - extract(year from a)) * 12 + "
                       "extract(month from b) - extract(month from a))::integer $$"),
    };
}

QString lockNameForTransaction(SqlEngine engine)
{
    // The lock is transaction-scoped, so it is released at commit or rollback without an explicit
    // unlock; hashtext turns the :name text into the integer key the advisory lock needs.
    if (engine == SqlEngine::PostgreSQL)
        return QStringLiteral("select pg_advisory_xact_lock(hashtext(:name))");
    return {};
}

QString adapted(SqlEngine engine, const QString& text)
{
    // The cheap contains test skips the regex for most statements; it needs exactly one blank
    // before the colon, while the regex below accepts any run of whitespace.
    if (engine != SqlEngine::PostgreSQL || !text.contains(QLatin1String(" like :"), Qt::CaseInsensitive))
        return text;
    // Example: "where name like :p escape '\'" becomes "where name ilike :p escape '\'"; \b leaves
    // words that merely end in like untouched, and "not like :" turns into "not ilike :".
    static const QRegularExpression search(QStringLiteral("\\blike(\\s+:)"), QRegularExpression::CaseInsensitiveOption);
    return QString(text).replace(search, QStringLiteral("ilike\\1"));
}

QString countTables(SqlEngine engine)
{
    // PostgreSQL counts only the current schema, so tables of other schemas on the same server are
    // left out.
    if (engine == SqlEngine::PostgreSQL)
        return QStringLiteral("select count(*) from information_schema.tables where table_schema = current_schema()");
    return QStringLiteral("select count(*) from sqlite_master where type = 'table'");
}

} // namespace SqlDialect
