/*
 * Order entry window that adds a delivery date editor to the party fields. It fills the date from
 * a shown header, resets it for a new bill and writes it into the header when the base form
 * completes a document.
 */
#include "ui/bills/OrderBillForm.h"

#include <QDateEdit>
#include <QLabel>

namespace hemu::ui {

OrderBillForm::OrderBillForm(const bills::BillKind& kind, QWidget* parent) : TradeBillForm(kind, parent)
{
    m_oDate = new QDateEdit(QDate::currentDate(), this);
    m_oDate->setObjectName(QStringLiteral("oDate"));
    m_oDate->setCalendarPopup(true);
    m_oDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    addPartyField(3, 1, QStringLiteral("交货日期"), m_oDate);
    titleLabel()->setText(kind.title);
}

QString OrderBillForm::captionFor(const QString& verb) const
{
    // The caption noun depends on whether the kind's party is a customer, for example verb + 客户订单
    // for customer orders.
    return verb + (kind().customerParty() ? QStringLiteral("客户订单") : QStringLiteral("采购订单"));
}

bool OrderBillForm::newBillCode()
{
    const bool ok = TradeBillForm::newBillCode();
    // The date is reset to today after the base call, even when the base call fails.
    m_oDate->setDate(QDate::currentDate());
    return ok;
}

void OrderBillForm::headerShown(const bills::BillHeader& header)
{
    // A header with no valid delivery date shows the bill date instead.
    m_oDate->setDate(header.oDate.isValid() ? header.oDate : header.date);
}

void OrderBillForm::completeDocument(bills::BillDocument& doc) const
{
    doc.header.oDate = m_oDate->date();
}

} // namespace hemu::ui
