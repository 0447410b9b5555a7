/*
 * Keeps one process-wide salted hash of the operator's password in a function-local static;
 * unlockMatches refuses every text until rememberPassword runs, and clear() returns to that state.
 */
#include "core/app/OperatorSession.h"

#include "common/PasswordHash.h"

namespace hemu::core {

namespace {

QString& passwordHash()
{
    static QString hash;
    return hash;
}

} // namespace

void OperatorSession::rememberPassword(const QString& password)
{
    passwordHash() = hashSecret(password);
}

bool OperatorSession::unlockMatches(const QString& typed)
{
    return !passwordHash().isEmpty() && verifySecret(passwordHash(), typed);
}

void OperatorSession::clear()
{
    passwordHash().clear();
}

} // namespace hemu::core
