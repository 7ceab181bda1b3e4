#pragma once

#include <QString>

#include "data/SqlStatement.h"

class Database;

// Operators (code-table kind 9): finding the one a code and password open, and changing a
// password. Passwords are kept as hashes; an old clear-text password that opens is replaced by
// its hash on the spot.
class OperatorAccounts {
public:
    struct Login {
        QString loginDate; // "yyyy-MM-dd"; empty when no operator matched
        QString name;
        int id = 0;
        bool ok() const { return !loginDate.isEmpty(); }
    };
    enum class PasswordChange { Done = 0, WrongOldPassword = 1, Failed = 2 };

    explicit OperatorAccounts(Database& db) : m_db(db) {}

    bool hasOperators();
    Login CheckLogin(const QString& code, const QString& password);
    PasswordChange ChangePassword(const QString& code, const QString& newPassword, const QString& oldPassword);

private:
    // The id of the first operator with the code whose password matches, or 0.
    int matchingOperator(const QString& code, const QString& password);
    bool storePassword(const SqlStatement& where, const QString& password);

    Database& m_db;
};
