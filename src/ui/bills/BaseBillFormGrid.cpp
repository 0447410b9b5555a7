// The line grid of the bill form base: its row commands, goods filling (picker, typed
// lookup, barcode) and the Enter paths.

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "common/Messenger.h"
#include "core/bills/GoodsFilling.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/bills/BaseBillForm.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/StrGridColSetDialog.h"
#include "ui/masterdata/GoodsPicker.h"

namespace hemu::ui {

// --- grid commands ----------------------------------------------------------------------

void BaseBillForm::deleteSelectedRow()
{
    // View mode or a locked grid takes no deletion. The check comes before the question, so
    // nothing is asked in those cases.
    if (m_opt == ViewMode || m_grid->isLocked())
        return;
    // m_ifDel turns 1 before the question, so even an answered "no" counts. From then on
    // savesOnCloseWithoutAsking is true unless a close-save was refused.
    m_ifDel = 1;
    if (!AskYesNo(QStringLiteral("是否要删除选中的信息行？删除后不能恢复。")))
        return;
    // currentRow is -1 when no cell is current. Any index outside 0..rowCount-1 leaves the grid as
    // it was, after the question was already answered.
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // The rows below move up with their numbers; a line of a saved draft is removed from the
    // database by the next save, in the save's transaction.
    m_grid->removeRow(row);
    // The totals are recomputed so the removed line's quantity and money drop out of them.
    recalc();
}

void BaseBillForm::copyGrid()
{
    // The clipboard gets the grid's rows together with the column titles, as text built by
    // BillGrid::copyText.
    QApplication::clipboard()->setText(m_grid->data().copyText(m_grid->titles()));
}

void BaseBillForm::cleanGrid()
{
    // The command follows the enabled state of the mmClean action, so a key or other caller obeys
    // the same mode rule as the menu.
    if (!menuAction(QStringLiteral("mmClean"))->isEnabled() || m_grid->isLocked())
        return;
    if (!AskYesNo(QStringLiteral("确定要清除表格中的数据吗？")))
        return;
    // Grid edits work on a local BillGrid value taken from the widget. The widget changes only
    // when setData writes it back.
    bills::BillGrid g = m_grid->data();
    g.clear();
    m_grid->setData(g);
    recalc();
}

void BaseBillForm::addGridRow()
{
    bills::BillGrid g = m_grid->data();
    // One empty row goes at the end; no recalc runs here.
    g.appendRow();
    m_grid->setData(g);
}

void BaseBillForm::gridColumnSettings()
{
    StrGridColSetDialog::showMe(this, m_grid);
}

void BaseBillForm::recalc()
{
    // recalculate rewrites the line cells of g and returns the totals. The current cell tells it
    // which value was just typed, and the reduction comes from the kind's totals bar.
    bills::BillGrid g = m_grid->data();
    try {
        const bills::BillTotals t =
            bills::recalculate(g, bills::NumberFormats::fromSettings(Dm::current().settings()),
                               m_grid->currentRow(), m_grid->currentColumn(), reductionText());
        // setData and showTotals run only when recalculate returned, so an overflow leaves both
        // the grid and the totals bar unchanged.
        m_grid->setData(g);
        showTotals(t);
    } catch (const DecimalOverflow& e) {
        // The grid keeps what was typed; saving refuses it again with the same words.
        ShowWarning(QString::fromUtf8(e.what()));
    }
}

void BaseBillForm::showTotals(const bills::BillTotals&) {}

// --- goods filling ----------------------------------------------------------------------

bool BaseBillForm::requireFillTarget(bool needParty)
{
    // A warehouse made only of spaces counts as empty. The base dropDownWarehouse does nothing;
    // kinds override it.
    if (warehouse().trimmed().isEmpty()) {
        ShowTip(QStringLiteral("请选择仓库。"));
        dropDownWarehouse();
        return false;
    }
    // A party is demanded only when the caller asks for it and the kind has a customer party; a
    // blank code after trimming fails.
    if (needParty && m_kind.customerParty() && m_cusCode.trimmed().isEmpty()) {
        ShowTip(QStringLiteral("请选择客户。"));
        focusParty();
        return false;
    }
    return true;
}

QStringList BaseBillForm::runGoodsPicker(const fb::ResultSet* preloadedRows)
{
    GoodsPicker picker(this);
    picker.setWarehouse(warehouse().trimmed());
    // With rows already found (typed lookup or barcode), the picker starts in SN-scan mode with
    // those rows in its model.
    if (preloadedRows) {
        picker.setSnScan(true);
        picker.grid()->model()->setRows(*preloadedRows);
    }
    picker.showSpInfo(m_kind.pickerMode);
    // A cancelled picker yields an empty list, which every caller here treats as nothing to fill.
    if (!picker.isSelect())
        return {};
    return picker.selectedCodes();
}

void BaseBillForm::pickGoods()
{
    if (m_opt == ViewMode || m_grid->isLocked())
        return;
    if (!requireFillTarget(true))
        return;
    // With no current row (-1) the fill starts at row 0.
    const int row = std::max(0, m_grid->currentRow());
    const QStringList codes = runGoodsPicker(nullptr);
    if (codes.isEmpty())
        return;
    // A current column of -1 becomes 1, so fillSpToGrid has a current cell to start from.
    m_grid->setCurrentCell(row, m_grid->currentColumn() < 0 ? 1 : m_grid->currentColumn());
    fillSpToGrid(codes);
    m_grid->setFocus();
    // With one code the caret goes to that row's quantity. With several it goes to the quantity of
    // whichever row is current after filling.
    m_grid->goTo(codes.size() == 1 ? row : m_grid->currentRow(), bills::LayoutColumns::kQty);
}

void BaseBillForm::lookupGoods(int row, const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return;
    // Only the warehouse is required here; pickGoods and scanBarcode also demand the party.
    if (warehouse().trimmed().isEmpty()) {
        ShowTip(QStringLiteral("请选择仓库。"));
        dropDownWarehouse();
        return;
    }
    fb::ResultSet rows;
    try {
        rows = bills::GoodsFilling(Dm::current().connection(), Dm::current().settings()).goodsMatching(typed);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    const QStringList codes = runGoodsPicker(&rows);
    if (codes.isEmpty())
        return;
    // Column 1 of the row where the text was typed becomes current, so the fill starts there.
    m_grid->setCurrentCell(row, 1);
    fillSpToGrid(codes);
    m_grid->goTo(codes.size() == 1 ? row : m_grid->currentRow(), bills::LayoutColumns::kQty);
}

void BaseBillForm::scanBarcode()
{
    if (m_opt == ViewMode || m_grid->isLocked())
        return;
    if (!requireFillTarget(true))
        return;
    const QString sn = m_edtSN->text().trimmed();
    if (sn.isEmpty())
        return;
    try {
        bills::GoodsFilling filling(Dm::current().connection(), Dm::current().settings());
        bills::BillGrid g = m_grid->data();
        // When fillBySn calls back with rows, the picker opens preloaded with them. The first
        // chosen code is returned, or an empty string on cancel, since value(0) of an empty list
        // is empty.
        filling.fillBySn(g, sn, {m_kind.fillKey, warehouse(), m_cusCode},
                         [this](const fb::ResultSet& rows) { return runGoodsPicker(&rows).value(0); });
        // Formats are applied before setData, so the filled numbers appear in their display
        // formats at once.
        showInFormats(g);
        m_grid->setData(g);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    // recalc runs even after a database error. Selecting the barcode text lets the next scan
    // replace it.
    recalc();
    m_edtSN->selectAll();
    m_edtSN->setFocus();
}

void BaseBillForm::gridEnter(int row, int column)
{
    if (m_opt == ViewMode || m_grid->isLocked())
        return;
    if (column == bills::LayoutColumns::kCode) {
        lookupGoods(row, m_grid->text(row, column));
        return;
    }
    // Every Enter outside the code column recomputes first. Order layouts stop there without
    // moving the caret.
    recalc();
    const bills::LayoutColumns c = bills::layoutColumns(m_kind.layout);
    if (m_kind.layout == bills::LineLayout::Order)
        return;
    int next = -1;
    if (m_kind.layout == bills::LineLayout::Stocktake && column == bills::LayoutColumns::kQty)
        column = c.money; // the counted quantity leads to the note, past the computed columns
    // PricedPlain has no discount columns, so price leads straight to money; other layouts lead to
    // the discount.
    if (column == bills::LayoutColumns::kPrice)
        next = m_kind.layout == bills::LineLayout::PricedPlain ? c.money : c.jk;
    else if (column == bills::LayoutColumns::kQty)
        next = bills::LayoutColumns::kPrice;
    else if (c.hasDiscount() && column == c.jk)
        next = c.jkPrice;
    else if (c.hasDiscount() && column == c.jkPrice)
        next = c.note;
    else if (!c.hasDiscount() && column == c.money)
        next = c.note;
    if (next >= 0) {
        m_grid->goTo(row, next);
        return;
    }
    // Enter in the note of the last row saves; for example, with 3 rows, row 2 gives 3 >= 3. Any
    // other row goes to the next row's code column.
    if (column == c.note) {
        if (row + 1 >= m_grid->rowCount())
            save();
        else
            m_grid->goTo(row + 1, bills::LayoutColumns::kCode);
    }
}

// --- filling the grid -------------------------------------------------------------------

void BaseBillForm::fillSpToGrid(const QStringList& spCodes)
{
    // An empty list changes nothing and skips even the recalc.
    if (spCodes.isEmpty())
        return;
    try {
        bills::GoodsFilling filling(Dm::current().connection(), Dm::current().settings());
        bills::BillGrid g = m_grid->data();
        // The fill starts at the current row and uses the kind's fill key, the warehouse and the
        // party code for prices.
        filling.fill(g, spCodes, m_grid->currentRow(), {m_kind.fillKey, warehouse(), m_cusCode});
        showInFormats(g);
        m_grid->setData(g);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    recalc();
}

void BaseBillForm::showInFormats(bills::BillGrid& g) const
{
    // Filled quantities and discounts ("1") read like every other number of the grid.
    const bills::NumberFormats f = bills::NumberFormats::fromSettings(Dm::current().settings());
    // Only rows with a goods code are touched. Columns from kPrice to the end, except the note,
    // get their display format; earlier columns keep their text.
    for (int r = 0; r < g.rowCount(); ++r) {
        if (!g.hasCode(r))
            continue;
        for (int c = bills::LayoutColumns::kPrice; c < g.columnCount(); ++c)
            if (c != g.columns().note)
                g.setCell(r, c, f.cellText(g.columns(), c, g.cell(r, c)));
    }
}

} // namespace hemu::ui
