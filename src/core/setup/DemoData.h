#pragma once

namespace hemu::fb {
class Connection;
}

namespace hemu::setup {

/// Fills an empty account set with a believable small trading company: company data, goods
/// in classes, customers and suppliers, departments and employees, two warehouses, accounts
/// and the short lookup lists. Runs in one transaction; throws on failure.
void fillDemoMasterData(fb::Connection& connection);

} // namespace hemu::setup
