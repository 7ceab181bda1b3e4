#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <functional>

class QLabel;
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
    QLabel* chainLabel() const { return m_chain; }

private:
    void tidy();
    void showChain();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    QPushButton* m_tidy;
    QProgressBar* m_progress;
    QLabel* m_chain = nullptr;
};
