#pragma once

#include "messaging/SmsNotices.h"
#include "messaging/ui/SmsWindow.h"

// 短信群发收费通知: a notice of the amount due for each chosen unpaid bill, and the notices sent.
class TfrmDx : public SmsWindow {
    Q_OBJECT
public:
    explicit TfrmDx(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmDx() override;

    Dataset& history() const { return *m_history; }

protected:
    SqlStatement listStatement() const override { return SmsNotices::unpaidBills(); }
    Status markAll(bool marked) override;
    Status toggle(int id) override;
    void send() override;

private:
    void reloadHistory();

    std::unique_ptr<Dataset> m_history;
};

// 短信群发祝福: one free text to every chosen tenant.
class TfrmDx1 : public SmsWindow {
    Q_OBJECT
public:
    // askText: the message editor 短信内容 ("" when the user leaves it).
    TfrmDx1(TDM& dataModule, std::function<QString(QWidget*)> askText, QWidget* parent = nullptr);

protected:
    SqlStatement listStatement() const override { return SmsNotices::tenants(); }
    Status markAll(bool marked) override;
    Status toggle(int id) override;
    void send() override;

private:
    std::function<QString(QWidget*)> m_askText;
};

// 短信内容: the greeting's text, at most 100 characters.
class TfrmDxnr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDxnr(QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QPlainTextEdit* editor() const { return m_editor; }

    static QString ask(QWidget* parent);

private:
    QPlainTextEdit* m_editor;
    QString m_text;
};
