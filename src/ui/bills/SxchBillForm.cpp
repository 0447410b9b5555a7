/*
 * Binds the shared trade bill form to the sales delivery kind.
 */
#include "ui/bills/SxchBillForm.h"

namespace hemu::ui {

SxchBillForm::SxchBillForm(QWidget* parent)
    : TradeBillForm(bills::billKind(bills::KindId::SalesDelivery), parent)
{}

} // namespace hemu::ui
