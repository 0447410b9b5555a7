/*
 * Sales delivery list on TradeBillList, adding two radio options for settled and unsettled audited
 * bills; new and opened bills use SxchBillForm.
 */
#include "ui/bills/SxchList.h"

#include <QRadioButton>

#include "ui/bills/SxchBillForm.h"

namespace hemu::ui {

SxchList::SxchList(QWidget* parent) : TradeBillList(bills::billKind(bills::KindId::SalesDelivery), parent)
{
    QRadioButton* overed = addOptionButton(QStringLiteral("btnOvered"), QStringLiteral("已结算单据"));
    QRadioButton* noOver = addOptionButton(QStringLiteral("btnNoOver"), QStringLiteral("未结算单据"));
    connect(overed, &QRadioButton::clicked, this, [this] { settledChosen(true); });
    connect(noOver, &QRadioButton::clicked, this, [this] { settledChosen(false); });
}

TradeBillForm* SxchList::createBillForm()
{
    return new SxchBillForm(this);
}

void SxchList::settledChosen(bool settled)
{
    // Copies the list's current search so its other criteria stay, then narrows it to audited
    // bills in the chosen settlement state.
    bills::BillSearch s = m_search;
    s.state = bills::BillState::Audited;
    s.settled = settled ? bills::SettledFilter::Settled : bills::SettledFilter::Unsettled;
    runSearch(s);
}

} // namespace hemu::ui
