#pragma once

#include <QString>

// Every message the program shows to the user goes through here, so that logic never opens a
// message box itself and tests can read and answer what would have been shown.
class Messages {
public:
    static inline const QString Caption = QStringLiteral("提示信息");

    virtual ~Messages() = default;

    virtual void info(const QString& text) = 0;
    virtual void warn(const QString& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool ask(const QString& text) = 0;
    // OK/Cancel question; true for OK.
    virtual bool okCancel(const QString& text) = 0;

    static Messages& current();
    // Installs the implementation used from now on; the caller keeps ownership.
    // Passing nullptr restores the console implementation.
    static void install(Messages* messages);
};

// Writes messages to standard error and answers every question with No; used before a window
// system exists (command-line preparation of a data folder).
class ConsoleMessages : public Messages {
public:
    void info(const QString& text) override;
    void warn(const QString& text) override;
    bool ask(const QString& text) override;
    bool okCancel(const QString& text) override;
};
