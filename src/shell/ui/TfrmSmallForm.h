#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TDM;

// The small utility window; which page shows depends on the module it was opened for.
// Page "更改密码" (module 40) lets any operator whose old password is known be given a new one.
// Page "本期数据备份" (module 42, also offered when the program closes) copies the database to a
// ".jbk" file on a worker thread and keeps the automatic-backup plan; page "本期数据恢复" (module
// 43) puts a backup in the database's place and ends the program.
class TfrmSmallForm : public QDialog {
    Q_OBJECT
public:
    // The file dialogs and the restart of the program, which tests replace.
    struct Outside {
        std::function<QString(QWidget*, const QString& suggested)> saveFile; // the file offered first
        std::function<QString(QWidget*, const QString& folder)> openFile;    // the folder shown first
        std::function<QString(QWidget*)> chooseFolder;
        std::function<void()> restartProgram;
    };
    static Outside standardOutside();

    // Asked before a restore, with the backup file chosen.
    static inline const QString RestoreQuestion =
        QStringLiteral("恢复后，现在的全部数据（包括今天录入的）将被备份文件 %1 中的数据替换。\n确定要恢复吗?");

    explicit TfrmSmallForm(TDM& dataModule, QWidget* parent = nullptr);
    TfrmSmallForm(TDM& dataModule, Outside outside, QWidget* parent = nullptr);

    QComboBox* operatorBox() const { return m_operator; }
    QPushButton* backupButton() const { return m_backup; }
    QPushButton* restoreButton() const { return m_restore; }
    QProgressBar* progress() const { return m_progress; }

private:
    QWidget* buildPasswordPage();
    QWidget* buildBackupPage();
    QWidget* buildRestorePage();
    QWidget* buildSchedule(QWidget* page);
    void changePassword();
    void backup();
    void restore();
    void saveSchedule();
    QString loginIni() const;

    ModuleCodeScope m_scope;
    TDM& m_dm;
    Outside m_outside;
    QStackedWidget* m_pages;
    QComboBox* m_operator = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_backup = nullptr;
    QPushButton* m_restore = nullptr;
    QProgressBar* m_progress = nullptr;
    QLineEdit* m_folder = nullptr;
    QCheckBox* m_onExit = nullptr;
    QCheckBox* m_daily = nullptr;
    QSpinBox* m_keep = nullptr;
};
