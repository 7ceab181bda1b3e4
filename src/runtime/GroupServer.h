#pragma once

#include "data/Database.h"

#include <QDateTime>
#include <QString>

class Settings;

// The group of estates this estate belongs to, as login.ini names it: server1 holds the group
// server's libpq words (the estate's own role in user=, never a password), zjc the estate's name in
// the group, and dk "1" when the monthly summaries go up once a day by themselves.
struct GroupConfig {
    QString words;
    QString estateName;
    bool daily = false;

    bool configured() const { return !words.trimmed().isEmpty(); }
    bool operator==(const GroupConfig&) const = default;
    static GroupConfig from(const Settings& settings);
};

// The connection to the group's server. It connects when first asked and gives up within about two
// seconds when the server cannot be reached, always over TLS. After a failure it waits a while before
// trying by itself again, so that an office without its server does not wait at every step.
class GroupServer {
public:
    static constexpr int TimeoutSeconds = 2;
    static constexpr int RetryAfterSeconds = 300;

    explicit GroupServer(GroupConfig config = {});

    const GroupConfig& config() const { return m_config; }
    // Another group or estate from now on; the connection (the same object) is opened anew.
    void reconfigure(GroupConfig config);
    bool configured() const { return m_config.configured(); }
    // Connected, or connected now; `eager` tries even within the wait after a failure.
    bool reach(bool eager = false);
    Database& db() { return m_db; }
    QString lastError() const { return m_lastError; }
    // Forgets the connection (the next reach connects anew).
    void drop();

    // This estate's number in the group; 0 when the signed-in role is no estate's.
    int estateId();
    // The identity number as the group keeps it: HMAC-SHA256 under the group's key, in hex; "" for
    // no number. The number itself never leaves the estate.
    QString keyedHash(const QString& idNumber);

    // The words the connection uses: TLS required (verify-full kept when asked), a two-second limit.
    static PostgresTarget targetOf(const QString& words);

private:
    bool fail(const QString& error);

    GroupConfig m_config;
    Database m_db;
    QString m_lastError;
    QDateTime m_failedAt;
    QByteArray m_key;
    int m_estate = -1;
};
