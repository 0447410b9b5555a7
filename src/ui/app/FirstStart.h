#pragma once

namespace hemu::ui {

/// Prepares a program folder that does not exist yet (the first start of an installed
/// program in the user's own folder): SysSet.ini, the template and the catalogue, and, when
/// the user agrees, a demo account set. False when the folder could not be prepared.
bool prepareFirstStart();

} // namespace hemu::ui
