#pragma once

#include "data/Database.h"
#include "data/Migrations.h"

#include <QCoreApplication>
#include <QSqlQuery>

// The engine a test run uses: SQLite unless LUMINGLU_TEST_ENGINE is "postgres", then the server
// LUMINGLU_TEST_POSTGRES names ("host=... port=... user=...", as scripts/pg-test-server prints it).
namespace TestEngine {

inline bool isPostgres() { return qEnvironmentVariable("LUMINGLU_TEST_ENGINE") == QLatin1String("postgres"); }

// Makes every `event` ("insert" or "update") of `table` whose new row meets `condition` ("true" for
// all) fail with `message`: a failure injected into the middle of an operation.
inline bool RefuseWrites(Database& db, const QString& event, const QString& table, const QString& condition,
                         const QString& message)
{
    if (db.engine() == SqlEngine::SQLite)
        return db.execute(QStringLiteral("create trigger injected before %1 on %2 when %3 begin select "
                                         "raise(abort, '%4'); end")
                              .arg(event, table, condition, message));
    return db.execute(QStringLiteral("create or replace function injected() returns trigger language plpgsql as $$ "
                                     "begin raise exception '%1'; end $$")
                          .arg(message)) &&
           db.execute(QStringLiteral("create trigger injected before %1 on %2 for each row when (%3) execute "
                                     "function injected()")
                          .arg(event, table, condition));
}

// Makes every `event` of `table` whose row meets `condition` a silent no-op: the statement succeeds
// and writes nothing, as when another workstation removed the row first. Whatever fails then fails
// by the operation's own count of what it wrote, not by an error of the engine.
inline bool IgnoreWrites(Database& db, const QString& event, const QString& table, const QString& condition)
{
    if (db.engine() == SqlEngine::SQLite)
        return db.execute(QStringLiteral("create trigger ignored before %1 on %2 when %3 begin select raise(ignore); end")
                              .arg(event, table, condition));
    return db.execute(QStringLiteral("create or replace function ignored() returns trigger language plpgsql as $$ "
                                     "begin return null; end $$")) &&
           db.execute(QStringLiteral("create trigger ignored before %1 on %2 for each row when (%3) execute function ignored()")
                          .arg(event, table, condition));
}

inline bool RefuseUpdates(Database& db, const QString& table, const QString& condition, const QString& message)
{
    return RefuseWrites(db, QStringLiteral("update"), table, condition, message);
}

// One new database per test, copied from a migrated template that the first test on the server
// makes (under an advisory lock, since tests run as parallel processes) and dropped afterwards.
class PostgresDatabases {
public:
    QString openFresh(Database& db)
    {
        const QString words = qEnvironmentVariable("LUMINGLU_TEST_POSTGRES");
        if (words.isEmpty())
            return QStringLiteral("LUMINGLU_TEST_POSTGRES is not set: start scripts/pg-test-server");
        m_target = PostgresTarget::parse(words);
        m_target.database = QStringLiteral("postgres");
        Database admin;
        if (!admin.openPostgres(m_target))
            return admin.lastError();
        const QString templateName = QStringLiteral("luminglu_template_v%1").arg(Migrations::latestVersion());
        if (const QString error = ensureTemplate(admin, templateName); !error.isEmpty())
            return error;
        static int made = 0;
        m_name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        if (!admin.execute(QStringLiteral("drop database if exists %1").arg(m_name)) ||
            !admin.execute(QStringLiteral("create database %1 template %2").arg(m_name, templateName)))
            return admin.lastError();
        PostgresTarget fresh = m_target;
        fresh.database = m_name;
        return db.openPostgres(fresh) ? QString() : db.lastError();
    }

    // A second, empty database on the same server (dropped with the fresh one), in libpq's words.
    QString emptyDatabase()
    {
        Database admin;
        if (!admin.openPostgres(m_target))
            return {};
        m_empty = m_name + QStringLiteral("_empty");
        if (!admin.execute(QStringLiteral("drop database if exists %1").arg(m_empty)) ||
            !admin.execute(QStringLiteral("create database %1").arg(m_empty)))
            return {};
        return wordsFor(m_empty);
    }

    // The fresh database in libpq's words, for another process.
    QString freshWords() const { return wordsFor(m_name); }

    void dropFresh()
    {
        if (m_name.isEmpty())
            return;
        Database admin;
        if (admin.openPostgres(m_target)) {
            for (const QString& name : {m_name, m_empty}) {
                if (!name.isEmpty())
                    admin.execute(QStringLiteral("drop database if exists %1 with (force)").arg(name));
            }
        }
        m_name.clear();
        m_empty.clear();
    }

private:
    QString wordsFor(const QString& database) const
    {
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(m_target.host).arg(m_target.port).arg(m_target.user, database);
    }

    QString ensureTemplate(Database& admin, const QString& name)
    {
        if (!admin.execute(QStringLiteral("select pg_advisory_lock(20261212)")))
            return admin.lastError();
        QString error;
        SqlStatement exists(QStringLiteral("select count(*) from pg_database where datname = :name"));
        if (admin.scalar(exists.bind(QStringLiteral("name"), name)).toInt() == 0) {
            if (!admin.execute(QStringLiteral("create database %1").arg(name))) {
                error = admin.lastError();
            } else {
                PostgresTarget target = m_target;
                target.database = name;
                Database schema;
                if (!schema.openPostgres(target))
                    error = schema.lastError();
                else if (!Migrations::upgrade(schema, &error))
                    admin.execute(QStringLiteral("drop database if exists %1").arg(name));
                schema.close();
            }
        }
        admin.execute(QStringLiteral("select pg_advisory_unlock(20261212)"));
        return error;
    }

    PostgresTarget m_target;
    QString m_name;
    QString m_empty;
};

} // namespace TestEngine
