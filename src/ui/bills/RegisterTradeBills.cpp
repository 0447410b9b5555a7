/*
 * Registers the page factories for the return, purchase receipt and order menu items. The return
 * and order lists are shared classes, so each of their factories passes the bill kind that tells
 * the two uses apart. CkjhList fixes its own kind.
 */
#include "ui/main/WindowRegistry.h"

#include "ui/bills/CkjhList.h"
#include "ui/bills/OrderList.h"
#include "ui/bills/ReturnList.h"

namespace hemu::ui {

void registerReturnAndOrderWindows()
{
    using bills::billKind;
    using bills::KindId;
    WindowRegistry::registerPage(QStringLiteral("mmSXTH"),
                                 [] { return new ReturnList(billKind(KindId::SalesReturn)); });
    WindowRegistry::registerPage(QStringLiteral("mmCKJH"), [] { return new CkjhList; });
    WindowRegistry::registerPage(QStringLiteral("mmCKTH"),
                                 [] { return new ReturnList(billKind(KindId::PurchaseReturn)); });
    WindowRegistry::registerPage(QStringLiteral("mmSXCHD"),
                                 [] { return new OrderList(billKind(KindId::CustomerOrder)); });
    WindowRegistry::registerPage(QStringLiteral("mmCKJHD"),
                                 [] { return new OrderList(billKind(KindId::PurchaseOrder)); });
}

} // namespace hemu::ui
