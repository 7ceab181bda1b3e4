#pragma once

#include <QString>

#include <utility>
#include <variant>

// A value or the Chinese message that explains why there is none.
template <typename T> class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    static Result failure(QString message) { return Result(Failure{std::move(message)}); }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(m_state); }
    const T& operator*() const { return value(); }
    QString error() const { return ok() ? QString() : std::get<Failure>(m_state).message; }

private:
    struct Failure {
        QString message;
    };
    explicit Result(Failure f) : m_state(std::move(f)) {}
    std::variant<T, Failure> m_state;
};
