#pragma once

#include <vector>

#include "core/masterdata/MasterRecord.h"

namespace hemu::core {

/// The search fields of the partner list window, in the order of its combo box.
const std::vector<SearchField>& partnerSearchFields();
/// How partners are listed: ZLCUSTOM by code; the picker's keyword looks in code, name,
/// contact, telephone, address and quick-search code.
const MasterListShape& partnerListShape();
/// The partner list (or, with onlyEnabled and keyword, the partner picker) statement.
ListQuery partnerListQuery(const MasterFilter& filter);

} // namespace hemu::core
