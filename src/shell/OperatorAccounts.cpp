/*
 * Works on the operator rows of table baseinfo, those with flag 9, through the Database it was
 * given. matchingOperator is the one place where a code and password are tested, and both
 * CheckLogin and ChangePassword go through it. A match against a clear-text password rewrites that
 * password as a hash through storePassword along the way.
 */
#include "shell/OperatorAccounts.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/columns/OperatorColumns.h"
#include "framework/Clock.h"
#include "framework/PasswordHash.h"

#include <QSqlQuery>

bool OperatorAccounts::hasOperators()
{
    // Counts operator rows only. A count of zero is what LoginFlow takes to mean an estate open to
    // everyone.
    return m_db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 9")).toInt() > 0;
}

int OperatorAccounts::matchingOperator(const QString& code, const QString& password)
{
    // Passwords are stored hashed: the operator is found by code and the password tested against the hash.
    SqlStatement byCode(QStringLiteral("select * from baseinfo where flag = 9 and code = :code"));
    byCode.bind(QStringLiteral("code"), code);
    QSqlQuery query;
    // A query that fails counts the same as no match, so the caller sees a database error as a
    // wrong password.
    if (!m_db.run(query, byCode))
        return 0;
    // Several rows may share a code. They are tried in turn, and the first whose stored password
    // matches wins.
    while (query.next()) {
        const QString stored = query.value(OperatorColumn::Password).toString();
        if (!PasswordHash::matches(stored, password))
            continue;
        const int id = query.value(QStringLiteral("id")).toInt();
        // A non-empty stored value that is not a hash is a clear-text password that has just
        // matched, so it is replaced by its hash. The result of that write is not checked, and the
        // login goes on either way.
        if (!stored.isEmpty() && !PasswordHash::isHash(stored)) {
            SqlStatement where(QStringLiteral("where id = :id"));
            where.bind(QStringLiteral("id"), id);
            storePassword(where, password);
        }
        return id;
    }
    return 0;
}

bool OperatorAccounts::storePassword(const SqlStatement& where, const QString& password)
{
    const QString stored = PasswordHash::hash(password);
    // A non-empty password whose hash comes back empty is refused rather than stored as an empty
    // value.
    if (!password.isEmpty() && stored.isEmpty())
        return false;
    SqlStatement update(QStringLiteral("update baseinfo set expand1 = :password"));
    // The caller's where clause is followed by the flag condition, so only operator rows are
    // touched. keepValuesOutOfLog keeps the bound hash out of the statement log.
    update.append(where).append(QStringLiteral("and flag = 9")).bind(QStringLiteral("password"), stored).keepValuesOutOfLog();
    return m_db.execute(update);
}

OperatorAccounts::Login OperatorAccounts::CheckLogin(const QString& code, const QString& password)
{
    const int id = matchingOperator(code, password);
    if (id == 0)
        return {};
    SqlStatement name(QStringLiteral("select name from baseinfo where id = :id"));
    name.bind(QStringLiteral("id"), id);
    // A non-empty date is what makes Login::ok true.
    return {Clock::today().toString(QStringLiteral("yyyy-MM-dd")), m_db.scalar(name).toString(), id};
}

OperatorAccounts::PasswordChange OperatorAccounts::ChangePassword(const QString& code, const QString& newPassword,
                                                                  const QString& oldPassword)
{
    if (matchingOperator(code, oldPassword) == 0)
        return PasswordChange::WrongOldPassword;
    SqlStatement where(QStringLiteral("where code = :code"));
    where.bind(QStringLiteral("code"), code);
    // The where clause is by code, so every operator row with this code gets the new password, not
    // only the row that matched. The && chain stops at the first step that fails, leaving the
    // transaction uncommitted.
    Transaction transaction(m_db);
    const bool done = storePassword(where, newPassword) &&
                      AuditTrail::append(m_db, code, {AuditTrail::Kind::Operators, QStringLiteral("操作员 %1 修改了自己的密码").arg(code)}) &&
                      transaction.commit();
    return done ? PasswordChange::Done : PasswordChange::Failed;
}
