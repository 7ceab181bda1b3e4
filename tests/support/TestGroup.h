/*
 * Sets up, for each test, a fresh PostgreSQL group database over TLS and two estates. Each estate
 * has its own SQLite database and a GroupServer built from the settings the group setup printed.
 * SetUp skips the test when no TLS server is configured. TearDown releases the servers and the
 * owner connection, then uses the maintenance connection to force-drop the database and the roles
 * the setup made.
 */
#pragma once

#include "admin/GroupSetup.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "runtime/GroupServer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

// A group of estates on the test's TLS server (LUMINGLU_TEST_POSTGRES_TLS): a new group database,
// prepared as its owner, with the estates 东区 and 西区 added and an SQLite estate database for each.
class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString words = qEnvironmentVariable("LUMINGLU_TEST_POSTGRES_TLS");
        if (words.isEmpty())
            GTEST_SKIP() << "LUMINGLU_TEST_POSTGRES_TLS is not set: scripts/pg-test-server start-tls";
        static std::atomic<int> made{0};
        // The process id and a counter give each test its own database name, for example
        // grp_4242_0 and then grp_4242_1, so parallel processes and consecutive tests do not
        // collide.
        m_name = QStringLiteral("grp_%1_%2").arg(QCoreApplication::applicationPid()).arg(made++);
        m_words = words;
        // Only the dbname word is swapped, so the owner connects with the same host, user and TLS
        // words as the maintenance connection.
        m_words.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + m_name);
        ASSERT_TRUE(maintenance.openPostgres(PostgresTarget::parse(words))) << maintenance.lastError().toStdString();
        ASSERT_TRUE(maintenance.execute(QStringLiteral("create database %1").arg(m_name)));
        ASSERT_TRUE(owner.openPostgres(PostgresTarget::parse(m_words))) << owner.lastError().toStdString();
        const Status prepared = GroupSetup::init(owner);
        ASSERT_TRUE(prepared.ok()) << prepared.error().toStdString();
        roles = GroupSetup::Roles::of(m_name);
        east.config = addEstate(QStringLiteral("东区"));
        west.config = addEstate(QStringLiteral("西区"));
        for (Estate* estate : {&east, &west}) {
            const QString file = m_dir.filePath(estate->config.estateName + QStringLiteral(".db"));
            QString error;
            ASSERT_TRUE(estate->db.openSqlite(file) && Migrations::upgrade(estate->db, &error)) << error.toStdString();
            estate->server = std::make_unique<GroupServer>(estate->config);
        }
    }
    void TearDown() override
    {
        // An empty name means SetUp skipped before naming a database, so there is nothing to drop.
        if (m_name.isEmpty())
            return;
        // The servers and the owner connection are released before the drop, and with (force) ends
        // any session still left.
        east.server.reset();
        west.server.reset();
        owner.close();
        maintenance.execute(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        // Roles are dropped only after the database, which may hold objects they own.
        for (const QString& role : {roles.estate(1), roles.estate(2), roles.admin, roles.estates})
            maintenance.execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
    }

    // The words of a role on the group's database.
    QString wordsOf(const QString& role) const
    {
        QString words = m_words;
        return words.replace(QRegularExpression(QStringLiteral("user=\\S+")), QStringLiteral("user=") + role);
    }
    // The login.ini settings of a new estate, as --group-add-estate prints them.
    GroupConfig addEstate(const QString& name)
    {
        const Result<QString> lines = GroupSetup::addEstate(owner, name);
        EXPECT_TRUE(lines.ok()) << lines.error().toStdString();
        GroupConfig config;
        // Only the server1= and zjc= lines are kept, and the prefix lengths 8 and 4 cut exactly
        // those keys. When addEstate fails, the failure is recorded and an empty config is
        // returned.
        for (const QString& line : lines.ok() ? lines.value().split(QLatin1Char('\n')) : QStringList()) {
            if (line.startsWith(QStringLiteral("server1=")))
                config.words = line.mid(8);
            else if (line.startsWith(QStringLiteral("zjc=")))
                config.estateName = line.mid(4);
        }
        return config;
    }

    struct Estate {
        GroupConfig config;
        Database db;
        std::unique_ptr<GroupServer> server;
    };

    QTemporaryDir m_dir;
    QString m_name;
    QString m_words;
    Database maintenance;
    Database owner;
    GroupSetup::Roles roles;
    Estate east;
    Estate west;
};
