#pragma once

#include "data/Dm.h"

namespace hemu::core::company {

/// The company data of the first ZlCompany row, trimmed; all empty when there is none.
/// Throws fb::DbError.
CompanyInfo load(fb::Connection& connection);

/// Stores the trimmed fields into the first ZlCompany row, inserting it when the table is
/// empty, in one transaction. The name must not be empty (the window checks it first).
/// Throws fb::DbError.
void save(fb::Connection& connection, const CompanyInfo& info);

/// The fields trimmed, as they are stored.
CompanyInfo trimmed(const CompanyInfo& info);

} // namespace hemu::core::company
