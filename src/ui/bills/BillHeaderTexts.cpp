/*
 * Keeps a bill header's typed text within the widths of its header-table columns. limitHeaderTexts
 * caps each edit's length up front, and checkHeaderTexts catches text that got past that cap
 * before a save. Both work from the same column/edit pairs, which TradeBillForm::headerTextFields
 * supplies for the trade bill window.
 */
#include "ui/bills/BillHeaderTexts.h"

#include <QLineEdit>

#include "common/Messenger.h"
#include "core/bills/BillCheck.h"
#include "core/bills/BillKind.h"
#include "data/Dm.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/TradeBillForm.h"
#include "ui/masterdata/MasterEditForm.h"

namespace hemu::ui {

void limitHeaderTexts(const bills::BillKind& kind, const HeaderTextFields& fields)
{
    for (const auto& [column, edit] : fields)
        limitToColumn(edit, kind.headerTable, column);
}

bool checkHeaderTexts(const bills::BillKind& kind, const bills::BillHeader& header,
                      const HeaderTextFields& fields)
{
    // Without an open database there are no column widths to compare against, so the check passes.
    if (!Dm::hasCurrent())
        return true;
    const auto tooLong = bills::firstTooLongHeader(kind, header, [&](const QString& column) {
        return Dm::current().columnWidth(kind.headerTable, column);
    });
    if (!tooLong)
        return true;
    ShowWarning(tooLong->message);
    // A matching edit that is hidden is passed over, so focus is never put on a widget the user
    // cannot see.
    for (const auto& [column, edit] : fields) {
        if (column == tooLong->column && edit->isVisible()) {
            edit->setFocus();
            edit->selectAll();
        }
    }
    return false;
}

HeaderTextFields TradeBillForm::headerTextFields() const
{
    // The picker-style fields take part through their inner line edit.
    return {{QStringLiteral("MYBILLCODE"), myCodeEdit()},
            {QStringLiteral("BILLNOTE"), noteEdit()},
            {QStringLiteral("CUSADDR"), m_edtAddr},
            {QStringLiteral("CUSPHONE"), m_edtPhone},
            {QStringLiteral("CUSMAN"), m_edtMan},
            {QStringLiteral("FPCODE"), m_edtFPCode},
            {QStringLiteral("SHTYPE"), m_edtShType->edit()},
            {QStringLiteral("CARNO"), m_edtCarNo->edit()},
            {QStringLiteral("MONEYTYPE"), m_edtMoneyType->edit()}};
}

} // namespace hemu::ui
