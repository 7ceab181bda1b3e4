#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Operator;

// Which yes/no column of an operator row switches which button on. Toolbar buttons are named by
// their action, home-page buttons by their caption.
struct PermissionSwitch {
    QString column;
    QString target;
    bool onToolbar;
};

namespace OperatorPermissions {

const QList<PermissionSwitch>& switches();
// target → enabled, for the operator's permissions.
QHash<QString, bool> forOperator(const Operator& who);

} // namespace OperatorPermissions
