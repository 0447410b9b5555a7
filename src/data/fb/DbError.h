#pragma once

#include <stdexcept>

#include <QString>

namespace hemu::fb {

/// A database failure carrying the server's own message text, so windows can show a
/// fixed Chinese prefix followed directly by it.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message, long gdsCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_gdsCode(gdsCode)
    {}

    const QString& message() const { return m_message; }
    /// The first Firebird status code of the failure (0 when it did not come from the engine).
    long gdsCode() const { return m_gdsCode; }
    /// A primary-key or unique-index violation: a code taken by another client meanwhile.
    bool isUniqueViolation() const;
    /// A lock or update conflict with another transaction.
    bool isLockConflict() const;

private:
    QString m_message;
    long m_gdsCode;
};

} // namespace hemu::fb
