#pragma once

#include <QString>

namespace hemu::core {

/// Whether a typed secret matches what the database holds for it. Hashes are verified; an
/// empty or null column is an empty secret; clear text left by an older catalogue or an
/// operator row written outside this program is compared as text, so such data keeps
/// working until the secret is next changed (which stores a hash).
bool matchesStoredSecret(const QString& stored, const QString& typed);

} // namespace hemu::core
