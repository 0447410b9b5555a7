#include "core/app/OperatorSession.h"

#include "common/PasswordHash.h"

namespace hemu::core {

namespace {

QString& lowerCaseHash()
{
    static QString hash;
    return hash;
}

} // namespace

void OperatorSession::rememberPassword(const QString& password)
{
    lowerCaseHash() = hashSecret(password.toLower());
}

bool OperatorSession::unlockMatches(const QString& typed)
{
    return !lowerCaseHash().isEmpty() && verifySecret(lowerCaseHash(), typed.toLower());
}

void OperatorSession::clear()
{
    lowerCaseHash().clear();
}

} // namespace hemu::core
