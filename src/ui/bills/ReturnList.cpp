/*
 * Return list that differs from its base only in opening its bills in a ReturnBillForm of the
 * list's own kind.
 */
#include "ui/bills/ReturnList.h"

#include "ui/bills/ReturnBillForm.h"

namespace hemu::ui {

ReturnList::ReturnList(const bills::BillKind& kind, QWidget* parent) : TradeBillList(kind, parent) {}

TradeBillForm* ReturnList::createBillForm()
{
    return new ReturnBillForm(kind(), this);
}

} // namespace hemu::ui
