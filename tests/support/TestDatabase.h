#pragma once

#include "RecordingMessages.h"
#include "data/Database.h"
#include "data/Migrations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh estate database in a temporary folder, with the delivered rows, for one test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.openSqlite(dir.filePath(QStringLiteral("fw.db")))) << db.lastError().toStdString();
        QString error;
        ASSERT_TRUE(Migrations::upgrade(db, &error)) << error.toStdString();
    }

    int count(const QString& sql) { return db.scalar(sql).toInt(); }

    QTemporaryDir dir;
    RecordingMessages messages;
    Database db;
};
