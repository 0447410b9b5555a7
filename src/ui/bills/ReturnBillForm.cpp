#include "ui/bills/ReturnBillForm.h"

#include <QAction>

namespace hemu::ui {

ReturnBillForm::ReturnBillForm(const bills::BillKind& kind, QWidget* parent) : TradeBillForm(kind, parent)
{
    QAction* n4 = menuAction(QStringLiteral("N4"));
    n4->setText(kind.id == bills::KindId::SalesReturn ? QStringLiteral("从销售送货单中选择")
                                                      : QStringLiteral("从采购进货单中选择"));
    n4->setVisible(true);
    connect(n4, &QAction::triggered, this, [this] { pickOtherBill(sourceKind()); });
}

QString ReturnBillForm::sourceKind() const
{
    return kind().id == bills::KindId::SalesReturn ? QStringLiteral("XS") : QStringLiteral("JH");
}

} // namespace hemu::ui
