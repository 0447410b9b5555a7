#pragma once

#include <QString>

namespace hemu::setup {

/// Creates the local account set `name` with the demo company: master data, a month of
/// audited trade, opening balances, advances and income/expense. Returns an empty string on
/// success, else the message to show. Throws fb::DbError when filling it fails.
QString createDemoAccountSet(const QString& name);

} // namespace hemu::setup
