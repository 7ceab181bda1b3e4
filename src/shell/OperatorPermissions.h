#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Database;

// Which yes/no column of an operator row switches which button on. Toolbar buttons are named by
// their action, home-page buttons by their caption.
struct PermissionSwitch {
    QString column;
    QString target;
    bool onToolbar;
};

namespace OperatorPermissions {

const QList<PermissionSwitch>& switches();
// target → enabled, read from the operator row with the id.
QHash<QString, bool> forOperator(Database& db, int operatorId);

} // namespace OperatorPermissions
