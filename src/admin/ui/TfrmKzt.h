#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <functional>

class QProgressBar;
class QPushButton;
class TDM;

// 控制台: 数据整理 (the consistency run) and the doors to the type editors, backup and restore.
class TfrmKzt : public QDialog {
    Q_OBJECT
public:
    TfrmKzt(TDM& dataModule, std::function<void(const QString& actionName)> runAction, QWidget* parent = nullptr);

    QPushButton* tidyButton() const { return m_tidy; }
    QProgressBar* progress() const { return m_progress; }

private:
    void tidy();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    QPushButton* m_tidy;
    QProgressBar* m_progress;
};
