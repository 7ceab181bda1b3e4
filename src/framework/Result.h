#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <variant>

// How a message is shown: a warning, or a plain notice.
enum class Severity { Warning, Information };

// Why an operation was not done, where a caller acts on the kind of refusal and not only shows it.
enum class Reason {
    Other,
    ChangedMeanwhile, // another workstation changed the record first; the screen shows an old state
};

// A value or the Chinese message that explains why there is none. Operations that can fail
// return one; the window that called them shows the message (Messages::report).
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    static Result failure(QString message, Severity severity = Severity::Warning)
    {
        return Result(Failure{std::move(message), severity});
    }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(m_state); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    QString error() const { return ok() ? QString() : std::get<Failure>(m_state).message; }
    Severity severity() const { return ok() ? Severity::Information : std::get<Failure>(m_state).severity; }

private:
    struct Failure {
        QString message;
        Severity severity;
    };
    explicit Result(Failure f) : m_state(std::move(f)) {}
    std::variant<T, Failure> m_state;
};

// An operation with no value: done (perhaps with a notice to show, such as "加锁成功！") or not
// done with the reason. A failure with an empty message is a refusal the user already chose
// (answered No to a question): nothing more is shown.
template <> class [[nodiscard]] Result<void> {
public:
    static Result success(QString notice = {}) { return Result(true, std::move(notice), Severity::Information); }
    static Result failure(QString message, Severity severity = Severity::Warning)
    {
        return Result(false, std::move(message), severity);
    }
    // Refused because another workstation changed the record since it was read.
    static Result changedMeanwhile(QString message)
    {
        Result refused(false, std::move(message), Severity::Warning);
        refused.m_reason = Reason::ChangedMeanwhile;
        return refused;
    }
    // A failure of another result, carried on.
    template <typename T> static Result failureOf(const Result<T>& other)
    {
        return failure(other.error(), other.severity());
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    QString error() const { return m_ok ? QString() : m_message; }
    // The failure's reason or the success's notice; empty when there is nothing to show.
    QString message() const { return m_message; }
    Severity severity() const { return m_severity; }
    Reason reason() const { return m_reason; }

private:
    Result(bool ok, QString message, Severity severity) : m_ok(ok), m_message(std::move(message)), m_severity(severity) {}
    bool m_ok;
    QString m_message;
    Severity m_severity;
    Reason m_reason = Reason::Other;
};

using Status = Result<void>;

// Asks the user a Yes/No question on behalf of an operation; true for Yes. The window supplies it.
using Confirm = std::function<bool(const QString& question)>;
