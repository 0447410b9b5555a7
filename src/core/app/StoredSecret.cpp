/*
 * Trims the stored value, then lets empty match only empty input, verifies recognised hashes, else
 * compares text.
 */
#include "core/app/StoredSecret.h"

#include "common/PasswordHash.h"

namespace hemu::core {

bool matchesStoredSecret(const QString& stored, const QString& typed)
{
    const QString s = stored.trimmed();
    if (s.isEmpty())
        return typed.isEmpty();
    if (isSecretHash(s))
        return verifySecret(s, typed);
    return s == typed;
}

} // namespace hemu::core
