#pragma once

#include "RecordingMessages.h"
#include "RowCheck.h"
#include "TestEngine.h"
#include "data/Database.h"
#include "data/Migrations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh estate database with the delivered rows, for one test: an SQLite file in a temporary
// folder, or a new database on the test server when the suite runs on PostgreSQL.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestEngine::isPostgres()) {
            const QString error = m_server.openFresh(db);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            return;
        }
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.openSqlite(dir.filePath(QStringLiteral("fw.db")))) << db.lastError().toStdString();
        QString error;
        ASSERT_TRUE(Migrations::upgrade(db, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        db.close();
        m_server.dropFresh();
    }

    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    ::testing::AssertionResult rowIs(const QString& select, const ExpectedColumns& expected)
    {
        return RowIs(db, select, expected);
    }
    // A second connection to this test's database, as another workstation's.
    bool openSecond(Database& other) const
    {
        return TestEngine::isPostgres() ? other.openPostgres(PostgresTarget::parse(m_server.freshWords()))
                                        : other.openSqlite(dir.filePath(QStringLiteral("fw.db")));
    }
    // How another process (a second workstation) reaches this test's database.
    QString databaseForWorker() const
    {
        return TestEngine::isPostgres() ? QStringLiteral("postgres:") + m_server.freshWords()
                                        : dir.filePath(QStringLiteral("fw.db"));
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    Database db;

    TestEngine::PostgresDatabases m_server;
};
