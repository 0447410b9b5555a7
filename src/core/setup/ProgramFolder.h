#pragma once

#include <QString>

namespace hemu::fb {
struct ConnectParams;
}

namespace hemu::setup {

/// Builds the empty account-set template at path: schema, rights, administrator and the
/// default print templates. Fails when the file exists.
void buildTemplate(const QString& path);
/// The same through any connection target, e.g. a new account set in a Firebird server's
/// data folder.
void buildTemplate(const fb::ConnectParams& where);

/// Prepares the program folder (AppPaths::programDir()): the folders below it, SysSet.ini
/// with its creation values, the template DOZUVI.FDB and the catalogue MUTILDB.FDB, each
/// made only when missing. Throws fb::DbError or std::runtime_error on failure.
void initProgramFolder();

} // namespace hemu::setup
