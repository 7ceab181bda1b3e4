/*
 * Holds the connection to the group's PostgreSQL server, its config, the last error and failure
 * time, the cached group key and the estate number. reach reuses a live connection, refuses
 * non-eager retries for RetryAfterSeconds after a failure, and otherwise opens a connection built
 * by targetOf and sets a statement timeout. reconfigure drops everything tied to the old config.
 * estateId and keyedHash fetch their values once through reach and cache them.
 */
#include "runtime/GroupServer.h"

#include "runtime/Settings.h"

#include <QMessageAuthenticationCode>

GroupConfig GroupConfig::from(const Settings& settings)
{
    // server1 gives the connection words, zjc the estate's name, and dk equal to "1" the daily
    // flag, all trimmed.
    return {settings.value(QStringLiteral("server1")).trimmed(), settings.value(QStringLiteral("zjc")).trimmed(),
            settings.value(QStringLiteral("dk")).trimmed() == QLatin1String("1")};
}

GroupServer::GroupServer(GroupConfig config) : m_config(std::move(config)) {}

PostgresTarget GroupServer::targetOf(const QString& words)
{
    PostgresTarget target = PostgresTarget::parse(words);
    const auto option = [&target](const QString& key) {
        return std::find_if(target.options.begin(), target.options.end(), [&key](const auto& o) { return o.first == key; });
    };
    static const QStringList verified{QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    // A missing sslmode becomes require. Any mode other than verify-ca or verify-full, such as
    // prefer, is replaced by require.
    if (auto mode = option(QStringLiteral("sslmode")); mode == target.options.end())
        target.options.append({QStringLiteral("sslmode"), QStringLiteral("require")});
    else if (!verified.contains(mode->second))
        mode->second = QStringLiteral("require");
    if (auto timeout = option(QStringLiteral("connect_timeout")); timeout == target.options.end())
        target.options.append({QStringLiteral("connect_timeout"), QString::number(TimeoutSeconds)});
    else
        timeout->second = QString::number(std::clamp(timeout->second.toInt(), 1, TimeoutSeconds));
    return target;
}

bool GroupServer::fail(const QString& error)
{
    m_lastError = error;
    // The failure time starts the retry wait that non-eager reach calls respect.
    m_failedAt = QDateTime::currentDateTimeUtc();
    m_db.close();
    return false;
}

bool GroupServer::reach(bool eager)
{
    if (!configured())
        return false;
    // An open connection is probed with select 1. A dead one falls through and is opened anew.
    if (m_db.isOpen() && m_db.scalar(QStringLiteral("select 1")).toInt() == 1)
        return true;
    // For example, a failure 240 s ago makes a non-eager call return false untried, while after
    // 300 s it tries again.
    if (!eager && m_failedAt.isValid() && m_failedAt.secsTo(QDateTime::currentDateTimeUtc()) < RetryAfterSeconds)
        return false;
    if (!m_db.openPostgres(targetOf(m_config.words)))
        return fail(m_db.lastError());
    // The statement timeout is given in milliseconds: 2 × 1000 = 2000.
    if (!m_db.execute(QStringLiteral("set statement_timeout = %1").arg(TimeoutSeconds * 1000)))
        return fail(m_db.lastError());
    m_failedAt = {};
    m_lastError.clear();
    return true;
}

void GroupServer::reconfigure(GroupConfig config)
{
    // An unchanged config keeps the connection, the key and the estate number.
    if (config == m_config)
        return;
    m_config = std::move(config);
    // The key is cleared so hashes use the new group's key. The failure time is cleared so the
    // next reach tries at once.
    m_key.clear();
    m_failedAt = {};
    drop();
}

void GroupServer::drop()
{
    m_db.close();
    m_estate = -1;
}

int GroupServer::estateId()
{
    // The number is fetched once per connection. An unreachable server leaves -1 and gives 0, and
    // a fetched 0 stays cached.
    if (m_estate < 0 && reach())
        m_estate = m_db.scalar(QStringLiteral("select coalesce(group_estate(), 0)")).toInt();
    return std::max(m_estate, 0);
}

QString GroupServer::keyedHash(const QString& idNumber)
{
    // Normalised so that "ab12 " and "AB12" hash alike.
    const QString number = idNumber.trimmed().toUpper();
    if (number.isEmpty())
        return {};
    if (m_key.isEmpty() && reach())
        m_key = m_db.scalar(QStringLiteral("select secret from group_key")).toString().toUtf8();
    if (m_key.isEmpty())
        return {};
    // The 32-byte SHA-256 MAC becomes 64 hex characters.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(number.toUtf8(), m_key, QCryptographicHash::Sha256).toHex());
}
