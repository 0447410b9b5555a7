/*
 * Purchase receipt list with two option buttons. Each click reruns the current search, limited to
 * audited bills and then either settled or unsettled ones. Every other search field is kept.
 */
#include "ui/bills/CkjhList.h"

#include <QRadioButton>

namespace hemu::ui {

CkjhList::CkjhList(QWidget* parent) : TradeBillList(bills::billKind(bills::KindId::PurchaseReceipt), parent)
{
    QRadioButton* overed = addOptionButton(QStringLiteral("btnOvered"), QStringLiteral("已结算单据"));
    QRadioButton* noOver = addOptionButton(QStringLiteral("btnNoOver"), QStringLiteral("未结算单据"));
    connect(overed, &QRadioButton::clicked, this, [this] { settledChosen(true); });
    connect(noOver, &QRadioButton::clicked, this, [this] { settledChosen(false); });
}

void CkjhList::settledChosen(bool settled)
{
    bills::BillSearch s = searchState();
    // The audit state is forced whatever the search held, because the settled filters apply only
    // to audited bills.
    s.state = bills::BillState::Audited;
    s.settled = settled ? bills::SettledFilter::Settled : bills::SettledFilter::Unsettled;
    runSearch(s);
}

} // namespace hemu::ui
