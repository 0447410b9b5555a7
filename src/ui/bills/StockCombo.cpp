/*
 * Implements a non-editable warehouse combo whose index 0 is always the 新增 item, followed by the
 * warehouses in use. The list is refilled on every drop-down, and the current choice is kept.
 */
#include "ui/bills/StockCombo.h"

#include "core/bills/BillLookups.h"

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"

namespace hemu::ui {

StockCombo::StockCombo(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cbbStock"));
    setEditable(false);
    setMinimumContentsLength(8);
}

void StockCombo::fill()
{
    // The choice is read before clear(), and the blocker stops the refill from emitting index
    // changes. A failed query leaves just the 新增 item plus any kept name.
    const QString keep = warehouse();
    const QSignalBlocker block(this);
    clear();
    addItem(newItemText());
    try {
        addItems(bills::warehousesInUse(Dm::current().connection()));
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    setWarehouse(keep);
}

QString StockCombo::warehouse() const
{
    return currentIndex() > 0 ? currentText().trimmed() : QString();
}

void StockCombo::setWarehouse(const QString& name)
{
    const QString n = name.trimmed();
    // An empty name selects index -1, meaning no warehouse.
    int at = n.isEmpty() ? -1 : findText(n);
    if (at < 0 && !n.isEmpty()) {
        // A bill keeps the warehouse it was saved with, even one no longer in use.
        addItem(n);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

void StockCombo::showPopup()
{
    fill();
    QComboBox::showPopup();
}

} // namespace hemu::ui
