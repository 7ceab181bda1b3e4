/*
 * Drives the password page of TfrmSmallForm through its named fields and OK button. It checks each
 * message shown, that the fields are emptied after success, and that the stored password really
 * changed.
 */
#include "WindowTest.h"
#include "shell/OperatorAccounts.h"
#include "shell/ui/TfrmSmallForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class PasswordPageTest : public WindowTest {
protected:
    // Finds the three fields and the button by object name, fills them, then clicks OK as a user
    // would.
    void fill(TfrmSmallForm& form, const QString& oldPassword, const QString& newPassword, const QString& confirm)
    {
        form.findChild<QLineEdit*>(QStringLiteral("oldPassword"))->setText(oldPassword);
        form.findChild<QLineEdit*>(QStringLiteral("newPassword"))->setText(newPassword);
        form.findChild<QLineEdit*>(QStringLiteral("confirmPassword"))->setText(confirm);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    }
};

TEST_F(PasswordPageTest, ChangesAPasswordOnlyWhenConfirmedAndTheOldOneIsKnown)
{
    ProgramValues::current().CurrentModuleCode = 40;
    TfrmSmallForm form(*dm);
    // The operator box starts on system, whose stored password is empty, so an empty old password
    // is the right one.
    EXPECT_EQ(form.operatorBox()->currentText(), QStringLiteral("system"));

    // The new and confirmed passwords differ, so the change is refused even though the old
    // password is right.
    fill(form, QString(), QStringLiteral("abc"), QStringLiteral("abd"));
    EXPECT_EQ(messages.last(), QStringLiteral("新密码和确认密码不一致!"));
    // Matching new passwords with a wrong old one are refused too.
    fill(form, QStringLiteral("wrong"), QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_EQ(messages.last(), QStringLiteral("密码错误!"));
    fill(form, QString(), QStringLiteral(" abc "), QStringLiteral("abc"));
    EXPECT_EQ(messages.last(), QStringLiteral("密码修改成功!"));
    EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("newPassword"))->text().isEmpty());
    // A fresh OperatorAccounts reads the database, showing the new password was saved and not just
    // accepted.
    EXPECT_TRUE(OperatorAccounts(dm->db()).CheckLogin(QStringLiteral("system"), QStringLiteral("abc")).ok());
}
