#pragma once

#include <vector>

#include "core/masterdata/MasterRecord.h"

namespace hemu::core {

/// The search fields of the employee list window, in the order of its combo box.
const std::vector<SearchField>& employeeSearchFields();
/// How employees are listed: ZLEMPLOYEE by code; the picker's keyword looks in code, name,
/// telephone, address and quick-search code; 职员状态 is searched as 在职/离职.
const MasterListShape& employeeListShape();
/// The employee list (or, with onlyEnabled and keyword, the employee picker) statement.
ListQuery employeeListQuery(const MasterFilter& filter);

} // namespace hemu::core
