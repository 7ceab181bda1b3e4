#pragma once

#include "framework/Result.h"

#include <QString>
#include <QStringList>

class Database;

// The server side of a group of estates: preparing its database and adding an estate to it. Both
// run as the group database's owner.
namespace GroupSetup {

// The roles of a group, named after its database: every estate's role belongs to `estates`;
// `admin` reads the summaries of all.
struct Roles {
    QString estates;
    QString admin;
    QString estate(int id) const;
    static Roles of(const QString& database);
};

// The statements that prepare the group database, in order.
QStringList schemaStatements(const Roles& roles);
// Prepares the database the connection is on (tables, roles, policies); run again it changes nothing.
Status init(Database& server);
// Makes the estate's role (or finds it when the estate is already in the group) and gives the
// login.ini lines for it: the group server with the estate's role, its name, the daily upload.
Result<QString> addEstate(Database& server, const QString& name);

} // namespace GroupSetup
