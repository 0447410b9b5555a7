#pragma once

#include <QString>

namespace hemu::core {

/// What the program keeps of the logged-in operator's password for the rest of the run: only
/// a salted hash in memory, enough to unlock the locked screen (compared as login compares it,
/// letter case included).
/// Code and name of the operator live in the data module (Dm::userCode, Dm::userName).
class OperatorSession
{
public:
    /// Remembers the password typed at login or set by the own-password window.
    static void rememberPassword(const QString& password);
    /// Whether a text typed on the lock screen is the operator's password.
    static bool unlockMatches(const QString& typed);
    /// Forgets the password (tests, a new login).
    static void clear();
};

} // namespace hemu::core
