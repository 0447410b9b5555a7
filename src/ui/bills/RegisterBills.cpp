/*
 * Registers the mmSXCH menu item with a factory that returns a new SxchList.
 */
#include "ui/main/WindowRegistry.h"

#include "ui/bills/SxchList.h"

namespace hemu::ui {

void registerBillWindows()
{
    WindowRegistry::registerPage(QStringLiteral("mmSXCH"), [] { return new SxchList; });
}

} // namespace hemu::ui
