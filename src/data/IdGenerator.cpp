/*
 * Hands out identifiers by inserting one maxvalue row per number under the engine's lock inside a
 * transaction, so the next number is the stored maximum plus one.
 */
#include "data/IdGenerator.h"

#include "data/Database.h"
#include "data/SqlDialect.h"

int NextId(Database& db, const QString& tableName) { return NextIds(db, tableName, 1); }

int NextIds(Database& db, const QString& tableName, int count)
{
    if (count < 1)
        return 0;
    Transaction transaction(db);
    // Two workstations asking at once must not both read the same last id.
    if (const QString lock = SqlDialect::lockNameForTransaction(db.engine()); !lock.isEmpty()) {
        SqlStatement wait(lock);
        if (!db.execute(wait.bind(QStringLiteral("name"), QStringLiteral("maxvalue ") + tableName.trimmed())))
            return 0;
    }
    SqlStatement last(QStringLiteral("select max(id) from maxvalue where tablename = :name"));
    last.bind(QStringLiteral("name"), tableName);
    bool ok = false;
    const QVariant max = db.scalar(last, &ok);
    if (!ok)
        return 0;
    // With no row yet numbering starts at 1; with 15 stored and count 3, rows 16, 17 and 18 are
    // inserted and 16 is returned.
    const int next = max.isNull() ? 1 : max.toInt() + 1;
    SqlStatement issue(QStringLiteral("insert into maxvalue (tablename, id) with recursive issued(id) as (select "
                                      "cast(:first as integer) union all select id + 1 from issued where id < :last) "
                                      "select :name, id from issued"));
    issue.bind(QStringLiteral("name"), tableName.trimmed())
        .bind(QStringLiteral("first"), next)
        .bind(QStringLiteral("last"), next + count - 1);
    // Any failure returns 0, which is never issued, since numbers start at 1.
    if (!db.execute(issue) || !transaction.commit())
        return 0;
    return next;
}
