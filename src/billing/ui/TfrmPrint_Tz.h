#pragma once

#include <QDialog>

class QPlainTextEdit;

// 打印单据通知输入框: the notice printed on payment notices from now on. Both buttons take the text:
// "公告：" and the text, or no notice when it is blank.
class TfrmPrint_Tz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrint_Tz(QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return m_text; }
    // The notice for a typed text: "公告：" and the text as typed, or "" when it is blank.
    static QString noticeFor(const QString& typed);

protected:
    void done(int result) override;

private:
    QPlainTextEdit* m_text;
};
