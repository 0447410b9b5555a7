#pragma once

#include <QString>

namespace hemu {

/// Argon2id hash of a secret (operator or account-set password) in libsodium's string form
/// ("$argon2id$v=19$m=…"). An empty secret is hashed too, so an empty password still
/// verifies. Throws std::runtime_error when libsodium cannot start or runs out of memory.
QString hashSecret(const QString& secret);

/// Whether typed matches a hash made by hashSecret. False for anything that is no such hash.
bool verifySecret(const QString& stored, const QString& typed);

/// Selects libsodium's minimum cost for every later hash of this process. Only test programs
/// call it; nothing from outside (no environment variable, no setting) can weaken the
/// program's own hashes.
void useMinimumHashCostForTests();

/// Whether a stored text is a hash made by hashSecret (rather than, say, legacy clear text).
bool isSecretHash(const QString& stored);

} // namespace hemu
