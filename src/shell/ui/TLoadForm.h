#pragma once

#include <QDialog>

class LoginFlow;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: operator code and password; "确定" tries to log in, "取消" ends the program.
class TLoadForm : public QDialog {
    Q_OBJECT
public:
    TLoadForm(LoginFlow& flow, QWidget* parent = nullptr);

    bool cancelled() const { return m_cancelled; }
    QLineEdit* codeEdit() const { return m_code; }
    QLineEdit* passwordEdit() const { return m_password; }

    // Remembers the operator code between runs.
    static QString rememberedCode();
    static void rememberCode(const QString& code);

signals:
    void loggedIn(const QHash<QString, bool>& permissions, const QStringList& statusTexts);

protected:
    void reject() override;

private:
    void confirm();

    LoginFlow& m_flow;
    QLineEdit* m_code;
    QLineEdit* m_password;
    QLabel* m_waiting;
    bool m_cancelled = false;
};
