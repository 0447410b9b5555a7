/*
 * Return entry window: shows the N4 menu action, captioned from the kind, which pulls lines from
 * the kind's first pick source; the kind must list at least one pick source.
 */
#include "ui/bills/ReturnBillForm.h"

#include <QAction>

namespace hemu::ui {

ReturnBillForm::ReturnBillForm(const bills::BillKind& kind, QWidget* parent) : TradeBillForm(kind, parent)
{
    QAction* n4 = menuAction(QStringLiteral("N4"));
    n4->setText(kind.pickCaption);
    n4->setVisible(true);
    connect(n4, &QAction::triggered, this, [this] { pickOtherBill(this->kind().pickSources.front()); });
}

} // namespace hemu::ui
