#pragma once

#include "framework/Result.h"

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
    // 是 / 否 / 取消 question ("数据已修改，是否保存？": save, discard, stay).
    enum class Answer { Yes, No, Cancel };
    virtual Answer yesNoCancel(const QString& text) = 0;

    // Shows what an operation reports (a failure's reason, a success's notice) and passes its
    // outcome on.
    template <typename T> bool report(const Result<T>& result)
    {
        show(result.error(), result.severity());
        return result.ok();
    }
    bool report(const Status& status)
    {
        show(status.message(), status.ok() ? Severity::Information : status.severity());
        return status.ok();
    }
    // A Confirm that asks through the messages installed when it asks.
    static Confirm asker()
    {
        return [](const QString& question) { return current().ask(question); };
    }

    static Messages& current();
    // Installs the implementation used from now on; the caller keeps ownership.
    // Passing nullptr restores the console implementation.
    static void install(Messages* messages);

private:
    void show(const QString& text, Severity severity)
    {
        if (text.isEmpty())
            return;
        if (severity == Severity::Warning)
            warn(text);
        else
            info(text);
    }
};

// Writes messages to standard error and answers every question with No; used before a window
// system exists (command-line preparation of a data folder).
class ConsoleMessages : public Messages {
public:
    void info(const QString& text) override;
    void warn(const QString& text) override;
    bool ask(const QString& text) override;
    bool okCancel(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
};

// What a window does with an operation's result: shows its message through the messages in use
// and passes its outcome on ("if (Reported(editor.save())) …").
template <typename T> bool Reported(const Result<T>& result) { return Messages::current().report(result); }

