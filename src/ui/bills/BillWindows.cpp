/*
 * Chooses and registers bill windows by kind. createBillWindow picks the entry-form subclass,
 * testing in a fixed order. registerBillWindows puts a BillList under the menu item of each kind
 * whose family has bill windows.
 */
#include "ui/bills/BillWindows.h"

#include "ui/bills/BillList.h"
#include "ui/bills/OrderBillForm.h"
#include "ui/bills/ReturnBillForm.h"
#include "ui/bills/TradeBillForm.h"
#include "ui/bills/WarehouseBillForm.h"
#include "ui/main/WindowRegistry.h"

namespace hemu::ui {

TradeBillForm* createBillWindow(const bills::BillKind& kind, QWidget* parent)
{
    // The party test comes first, so a Partner, Department or party-less kind gets the warehouse
    // form even if it is an order or has pick sources.
    if (kind.party == bills::Party::Partner || kind.party == bills::Party::Department ||
        kind.party == bills::Party::None)
        return new WarehouseBillForm(kind, parent);
    if (kind.isOrder())
        return new OrderBillForm(kind, parent);
    if (!kind.pickSources.empty())
        return new ReturnBillForm(kind, parent);
    return new TradeBillForm(kind, parent);
}

bool hasBillWindows(const bills::BillKind& kind)
{
    // Families are compared by address, so a kind must point at these family instances themselves.
    return kind.family == &bills::tradeFamily() || kind.family == &bills::orderFamily() ||
           kind.family == &bills::moneyFamily() || kind.family == &bills::otherInOutFamily() ||
           kind.family == &bills::issueFamily() || kind.family == &bills::stocktakeFamily() ||
           kind.family == &bills::transferFamily();
}

void registerBillWindows()
{
    // Every kind's list under its menu item, from the kind table.
    for (const bills::BillKind& k : bills::billKinds()) {
        if (!hasBillWindows(k))
            continue;
        // The address of the table entry is captured, so every page built later gets that same
        // entry, which BillList keeps by reference.
        const bills::BillKind* kind = &k;
        WindowRegistry::registerPage(k.menuName, [kind] { return new BillList(*kind); });
    }
}

} // namespace hemu::ui
