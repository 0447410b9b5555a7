#include "ui/main/WindowRegistry.h"

namespace hemu::ui {

void registerAdminWindows();

/// The windows of system administration: operators and rights, settings, the SQL tool.
void registerAdminWindows() {}

} // namespace hemu::ui
