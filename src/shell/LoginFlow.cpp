/*
 * Carries one press of the login button to a verdict. It refuses an empty code, connects the
 * database at the ip from settings and refreshes the home page. It then either lets anyone in when
 * no operators exist, or checks the code and password. A successful check is written to the audit
 * trail before the program-wide current operator is set and the status texts and permission map
 * are filled for the window.
 */
#include "shell/LoginFlow.h"

#include "data/AuditTrail.h"
#include "framework/Clock.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "shell/OperatorAccounts.h"
#include "shell/OperatorPermissions.h"

LoginFlow::Outcome LoginFlow::attempt(const QString& code, const QString& password)
{
    Outcome outcome;
    // Tested before connecting, so an empty code never opens the database.
    if (code.trimmed().isEmpty()) {
        outcome.message = QStringLiteral("请选择登录用户!");
        outcome.focusCode = true;
        return outcome;
    }
    if (!m_dm.ConnectDatabase(m_dm.setting(QStringLiteral("ip")))) {
        outcome.message = QStringLiteral("连接不上数据库!") +
                          (m_dm.lastError().isEmpty() ? QString() : QStringLiteral("\n") + m_dm.lastError());
        return outcome;
    }
    // A connection that succeeds may still leave a warning in lastError, such as a login.ini that
    // could not be written or a dataset that did not open. It is carried in message even when the
    // login is accepted.
    outcome.message = m_dm.lastError();
    if (m_refreshHomePage)
        m_refreshHomePage();

    OperatorAccounts accounts(m_dm.db());
    if (!accounts.hasOperators()) {
        // An estate without operators is open to whoever starts the program, under no name.
        ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QString());
        outcome.accepted = true;
        outcome.operatorsExist = false;
        return outcome;
    }
    // Both code and password are trimmed, so spaces around either do not matter. The failed
    // attempt's own audit row is written with its result ignored, so the refusal reads as a wrong
    // password either way.
    const OperatorAccounts::Login login = accounts.CheckLogin(code.trimmed(), password.trimmed());
    if (!login.ok()) {
        outcome.message = QStringLiteral("密码错误!");
        (void)AuditTrail::append(m_dm.db(), code.trimmed(), {AuditTrail::Kind::Login, QStringLiteral("登录失败：密码错误")});
        return outcome;
    }
    const Operator signedIn = Operator::read(m_dm.db(), login.id);
    // Signing in is recorded before the operator can do anything; without its row there is no login.
    if (!AuditTrail::append(m_dm.db(), signedIn.name(), {AuditTrail::Kind::Login, QStringLiteral("登录 %1").arg(code.trimmed())})) {
        outcome.message = QStringLiteral("无法记录登录：") + m_dm.db().lastError();
        return outcome;
    }
    // Set only after the audit row is written, so a refused login leaves the previous code and
    // operator in place.
    ProgramValues::current().CurrentOperatorCode = code.trimmed();
    ProgramValues::current().CurrentOperator = signedIn;
    outcome.accepted = true;
    outcome.permissions = OperatorPermissions::forOperator(signedIn);
    outcome.operatorText = QStringLiteral("操作员：") + ProgramValues::current().CurrentOperator.name();
    outcome.loginText = QStringLiteral("登录日期：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    outcome.serverText = QStringLiteral("服务器：") + m_dm.setting(QStringLiteral("ip"));
    return outcome;
}
