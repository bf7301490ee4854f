#pragma once
// The system's one exception type. Carries the user-facing message, the context in
// which it happened and, for database failures, the SQLSTATE code.
#include <QString>
#include <stdexcept>

namespace rot
{

class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message, const QString& context = {}, const QString& sqlState = {})
        : std::runtime_error(message.toStdString())
        , message_(message)
        , context_(context)
        , sqlState_(sqlState)
    {
    }

    const QString& message() const noexcept { return message_; }
    const QString& context() const noexcept { return context_; }
    // Five-character SQLSTATE of a database failure, empty otherwise.
    const QString& sqlState() const noexcept { return sqlState_; }

private:
    QString message_;
    QString context_;
    QString sqlState_;
};

// A refused precondition: the user was already told, the operation just stops.
// Caught by the handler that started the operation; never shown.
class Abort : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace rot
