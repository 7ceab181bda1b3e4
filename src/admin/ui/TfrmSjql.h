#pragma once

#include "admin/ui/AdminWindows.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

class QPushButton;
class TDM;

// 数据清零: empties the business tables after the operator's password again and a backup.
class TfrmSjql : public QDialog {
    Q_OBJECT
public:
    TfrmSjql(TDM& dataModule, AdminSurroundings surroundings, QWidget* parent = nullptr);

    QPushButton* okButton() const { return m_ok; }

private:
    void clear();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    AdminSurroundings m_surroundings;
    QPushButton* m_ok;
};
