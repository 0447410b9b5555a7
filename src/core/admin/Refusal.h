#pragma once

#include <stdexcept>

#include <QString>

namespace hemu::core {

/// An action the rules do not allow, raised by a service that is asked to do it anyway
/// (the window normally checks first and shows the same text as a warning).
class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace hemu::core
