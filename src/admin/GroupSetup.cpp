/*
 * Prepares a shared group database and adds estates to it. Role names come from the current
 * database's name. init runs a schema script from a Qt resource, with those role names filled in,
 * inside one transaction. addEstate then records an estate, creates its login role and grants it
 * the shared estates role, and it relies on the estates table and estates_id_seq being present.
 * Its result is a text block with connection words for the estate's computers, and the password is
 * not part of it.
 */
#include "admin/GroupSetup.h"

#include "data/Database.h"

#include <QFile>
#include <QRegularExpression>

namespace GroupSetup {
namespace {
QString databaseName(Database& server) { return server.scalar(QStringLiteral("select current_database()")).toString(); }

// The words of this connection with the estate's role in place of the owner's, TLS required.
QString estateWords(Database& server, const QString& role)
{
    // Host, port and database name are copied from the open connection. From its connect options
    // only sslrootcert is kept, with surrounding single quotes removed. For example, options
    // "sslrootcert='ca.pem';connect_timeout=5" add "sslrootcert=ca.pem" and switch sslmode to
    // verify-full. Without that option the mode stays require.
    const QSqlDatabase connection = server.connection();
    QStringList words{QStringLiteral("host=%1").arg(connection.hostName()), QStringLiteral("port=%1").arg(connection.port()),
                      QStringLiteral("dbname=%1").arg(connection.databaseName()), QStringLiteral("user=%1").arg(role)};
    QString mode = QStringLiteral("require");
    for (const QString& option : connection.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = option.section(QLatin1Char('='), 0, 0).trimmed();
        QString value = option.section(QLatin1Char('='), 1).trimmed();
        if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        if (key == QLatin1String("sslrootcert")) {
            words << QStringLiteral("sslrootcert=%1").arg(value);
            mode = QStringLiteral("verify-full");
        }
    }
    return words.join(QLatin1Char(' ')) + QStringLiteral(" sslmode=") + mode;
}
} // namespace

// chopped(1) drops the final "s" of the estates role name, so "park_db_estates" and id 7 give
// "park_db_estate_7".
QString Roles::estate(int id) const { return estates.chopped(1) + QStringLiteral("_%1").arg(id); }

Roles Roles::of(const QString& database)
{
    QString base = database.toLower();
    // Trace: "Park-DB" becomes "park_db", giving roles "park_db_estates" and "park_db_admin".
    // Cutting the base to 40 characters keeps every derived role name within PostgreSQL's 63-byte
    // identifier limit.
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    base.truncate(40);
    return {base + QStringLiteral("_estates"), base + QStringLiteral("_admin")};
}

QStringList schemaStatements(const Roles& roles)
{
    QFile file(QStringLiteral(":/postgres/group-schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString script = QString::fromUtf8(file.readAll());
    script.replace(QStringLiteral("{estates}"), roles.estates).replace(QStringLiteral("{admin}"), roles.admin);
    // Statements end with ";" at the end of a line outside a $$ body.
    QStringList statements;
    QString current;
    bool inBody = false;
    // Comment and blank lines are dropped only outside a $$ body. A line with an odd number of
    // "$$" marks toggles the body state, while "as $$ ... $$" on one line counts two and does not.
    // Inside a body, lines ending in ";" do not end the statement. The closing "$$ language
    // plpgsql;" does.
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (!inBody && (line.trimmed().startsWith(QStringLiteral("--")) || line.trimmed().isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        if (line.count(QStringLiteral("$$")) % 2 == 1)
            inBody = !inBody;
        if (!inBody && line.trimmed().endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    return statements;
}

Status init(Database& server)
{
    const QStringList statements = schemaStatements(Roles::of(databaseName(server)));
    // An unreadable resource gives an empty list, which is reported as a failure before any
    // statement runs.
    if (statements.isEmpty())
        return Status::failure(QStringLiteral("联盟数据库没有准备好：读不到数据库结构。"));
    Transaction transaction(server);
    for (const QString& statement : statements) {
        if (!server.execute(statement))
            return Status::failure(QStringLiteral("联盟数据库没有准备好：") + server.lastError());
    }
    if (!transaction.commit())
        return Status::failure(QStringLiteral("联盟数据库没有准备好：") + server.lastError());
    return Status::success(QStringLiteral("联盟数据库已准备好。"));
}

Result<QString> addEstate(Database& server, const QString& name)
{
    const QString estateName = name.trimmed();
    if (estateName.isEmpty())
        return Result<QString>::failure(QStringLiteral("园区名称不能为空!"));
    const Roles roles = Roles::of(databaseName(server));
    const QString failed = QStringLiteral("园区没有加入联盟：");
    Transaction transaction(server);
    SqlStatement existing(QStringLiteral("select id from estates where name = :name"));
    // A name with no match gives a null result, which toInt turns into 0. An existing name reuses
    // its id and skips the inserts, so adding the same estate twice still returns its text block.
    int id = server.scalar(existing.bind(QStringLiteral("name"), estateName)).toInt();
    if (id == 0) {
        id = server.scalar(QStringLiteral("select nextval('estates_id_seq')")).toInt();
        SqlStatement add(QStringLiteral("insert into estates (id, name, role) values (:id, :name, :role)"));
        add.bind(QStringLiteral("id"), id).bind(QStringLiteral("name"), estateName).bind(QStringLiteral("role"), roles.estate(id));
        // Role names cannot travel as parameters; they are made here of letters, digits and "_" only.
        if (id == 0 || !server.execute(add) ||
            !server.execute(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then "
                                           "create role \"%1\" login; end if; end $$")
                                .arg(roles.estate(id))) ||
            !server.execute(QStringLiteral("grant \"%1\" to \"%2\"").arg(roles.estates, roles.estate(id))))
            return Result<QString>::failure(failed + server.lastError());
    }
    if (!transaction.commit())
        return Result<QString>::failure(failed + server.lastError());
    // The returned block names the role and carries the connection words built from this server
    // connection. The estate's name goes into the zjc entry.
    const QString role = roles.estate(id);
    return QStringLiteral("; 园区“%1”在联盟中的登录角色是 %2，密码由联盟管理员设定（psql: \\password %2），\n"
                          "; 写在本园区每台电脑的 ~/.pgpass 中，不写在 login.ini 里。\n"
                          "server1=%3\nzjc=%1\ndk=1\n")
        .arg(estateName, role, estateWords(server, role));
}

} // namespace GroupSetup
