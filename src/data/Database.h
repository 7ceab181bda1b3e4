#pragma once

#include "data/SqlDialect.h"
#include "data/SqlStatement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

class CellTable;
class QSqlError;
struct sqlite3_stmt;

// Where a PostgreSQL database is: libpq's "key=value" words (host, port, dbname, user). The password
// is never among them: libpq takes it from PGPASSWORD or ~/.pgpass, and uses TLS when the server
// offers it.
// The server the office names in login.ini, in libpq's connection words ("host=... port=...
// dbname=... user=... sslmode=verify-full sslrootcert='/etc/luminglu/ca.crt'"). Every word libpq
// knows reaches the connection; sslmode=prefer and connect_timeout=10 hold unless the words say
// otherwise.
struct PostgresTarget {
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString database;
    QString user;
    QList<QPair<QString, QString>> options; // every other word, as given
    QString error;                          // why the words cannot be read; empty when they can

    static PostgresTarget parse(const QString& words);
    QString describe() const;
    // The options as libpq reads them after host, port, dbname and user, the defaults added.
    QString connectOptions() const;
};

// One connection to the estate's database, on SQLite or PostgreSQL. Statements go in with bound
// parameters; a failing statement is written to the daily log with its parameters filled in.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) an SQLite file. A file that is not an SQLite database is
    // left untouched and reported through lastError().
    bool openSqlite(const QString& path);
    // Connects to a PostgreSQL database; false and lastError() when the server cannot be reached or
    // refuses.
    bool openPostgres(const PostgresTarget& target);
    void close();
    bool isOpen() const;
    SqlEngine engine() const { return m_engine; }
    QSqlDatabase connection() const;
    QString lastError() const { return m_lastError; }
    // Set when the SQLite file lies on a network file system, where the write-ahead log is not safe
    // and the rollback journal is used: the advice to show the office once.
    QString networkFolderNotice() const { return m_networkNotice; }
    // Whether a file system (statfs f_type) is one reached over a network.
    static bool isNetworkFileSystem(long type);

    // Prepares, binds and executes; on success the query is positioned before its first row.
    bool run(QSqlQuery& query, const SqlStatement& statement);
    // Reads the rows of a statement straight into typed cells, with the result's column names (lower
    // case); false (and the statement logged) when it fails.
    bool fetch(const SqlStatement& statement, CellTable& cells, QStringList* columns);
    // The statement prepared and bound on SQLite's own handle, for reading rows without Qt's
    // driver; the caller finalizes it. Null (and the statement logged) when it fails or the engine
    // is not SQLite.
    sqlite3_stmt* prepareOnSqlite(const SqlStatement& statement);
    // A lost server connection is opened anew before the next statement outside a transaction or
    // the next transaction; a reading statement that finds the connection lost is run once more on
    // the new one. A writing statement or transaction whose connection is lost is not repeated:
    // it fails and the clerk decides.
    // Runs a statement that returns no rows.
    bool execute(const SqlStatement& statement);
    // Runs a changing statement and tells how many rows it changed; -1 when it failed. A rule of
    // the form "only if still so" (a unit let once, a bill collected once) is an update whose
    // condition holds the rule, run inside the writing transaction: 0 rows means the rule no
    // longer holds and the operation must stop.
    int changedRows(const SqlStatement& statement);
    // The first column of the first row; an invalid value when there is no row or on failure.
    QVariant scalar(const SqlStatement& statement, bool* ok = nullptr);

    // SQLite's quick check of every page and index; the damage found, "" when the file is sound.
    QString damage();

    QStringList columnsOf(const QString& table);
    bool hasTable(const QString& table);

    // Whether the operation under way could not start its transaction (the file busy, the server
    // gone): until it ends, its statements are refused instead of running one by one outside it.
    bool transactionFailed() const { return m_depth > 0 && m_beginFailed; }

    // Logs a statement the database refused (with its parameters) and, inside a transaction,
    // makes the whole operation roll back. A statement that failed because the server connection
    // was lost (the server restarted, the network dropped) is told as such.
    void reportFailure(const SqlStatement& statement, const QString& error);

    // The value as this engine stores it (dates as ISO text and flags as 0/1 on SQLite).
    QVariant storable(const QVariant& value) const;

private:
    friend class Transaction;
    bool fetchFromServer(const SqlStatement& statement, CellTable& cells, QStringList* columns);
    bool begin();
    bool finish(bool commit);
    bool startTransaction();
    bool endTransaction(bool commit);
    // On PostgreSQL: whether the server connection is lost, and opening it anew.
    bool serverLost() const;
    void noteConnectionLoss(const QSqlError& error);
    bool reconnect();
    bool exec(QSqlQuery& query, const SqlStatement& statement);

    QString m_name;
    SqlEngine m_engine = SqlEngine::SQLite;
    QString m_lastError;
    QString m_networkNotice;
    QHash<QString, QStringList> m_columns;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    bool m_beginFailed = false;
    QString m_beginError;
    bool m_serverConnected = false;
    bool m_connectionLost = false;
};

// Runs a multi-statement operation as one transaction: commit() makes it stick, leaving the scope
// without commit() rolls it back. Nested guards join the outermost; a nested guard left without
// commit() makes the whole operation roll back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isOpen() const { return m_open && m_pending; }
    bool commit();

private:
    Database& m_db;
    bool m_open = false;
    bool m_pending = true;
};
