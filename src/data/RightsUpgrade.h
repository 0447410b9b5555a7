#pragma once

namespace hemu::fb {
class Connection;
}

namespace hemu::schema {

/// Brings the rights of an open account set up to the program's rights catalogue. Account
/// sets made by an earlier program lack the rows of controls added since, and a control
/// without a row is never withheld; so the catalogue rows missing from ZLFUNMODULE are
/// added, and every operator gets the rows he lacks, granted to the built-in administrator
/// and withheld from every other operator, as for an operator created today. Rows already
/// present are never changed, so running it again adds nothing. One transaction (tried a
/// second time when another client upgraded the same account set at the same moment).
/// Returns the number of operator rows added; throws fb::DbError.
int upgradeRights(fb::Connection& connection);

} // namespace hemu::schema
