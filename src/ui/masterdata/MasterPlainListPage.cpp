/*
 * Runs a master-data list with no tree or search. The constructor sets a grey row colour keyed on
 * the state column, startUp loads the rows and then the layout, and add, edit and view each open
 * the record dialog that the concrete page builds through makeEditDialog. refreshRecord replaces
 * the grid's rows with listRows and puts the cursor back on the row index it held, clamped to the
 * new last row.
 */
#include "ui/masterdata/MasterPlainListPage.h"

#include <algorithm>

#include "common/Messenger.h"
#include "data/fb/DbError.h"
#include "ui/framework/BaseInputDialog.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/RecordDialog.h"

namespace hemu::ui {

MasterPlainListPage::MasterPlainListPage(const QString& stateColumn, const QString& keyColumn,
                                         const QString& noRow, QWidget* parent)
    : BaseListPage(parent), m_keyColumn(keyColumn), m_noRow(noRow)
{
    // A row is grey only when its state value exists and is false; a null or missing state gives
    // an invalid QVariant and so stays black.
    grid()->model()->setRowColor([stateColumn](const RowsModel& m, int row) {
        const QVariant state = m.value(row, stateColumn);
        return state.isValid() && !state.toBool() ? QColor(128, 128, 128) : QColor(Qt::black);
    });
}

void MasterPlainListPage::startUp()
{
    refreshRecord();
    finishShow();
    fitColumnsWithoutLayout(grid(), objectName());
}

void MasterPlainListPage::refreshRecord()
{
    // Saved before the reload replaces the rows; -1 means there was no current row, and then none
    // is set again. With keep 5 and 3 rows left, row 2 becomes current.
    const int keep = grid()->currentRow();
    try {
        grid()->model()->setRows(listRows());
    } catch (const fb::DbError& e) {
        grid()->model()->clear();
        ShowError(e.message());
        return;
    }
    if (keep >= 0 && grid()->model()->rowCount() > 0)
        grid()->setCurrentSourceRow(std::min(keep, grid()->model()->rowCount() - 1));
}

QString MasterPlainListPage::currentKey() const
{
    return grid()->hasCurrentRow() ? grid()->currentValue(m_keyColumn).toString() : QString();
}

bool MasterPlainListPage::checkCurrentRow() const
{
    if (grid()->hasCurrentRow())
        return true;
    ShowWarning(m_noRow);
    return false;
}

void MasterPlainListPage::addRecord()
{
    runRecordDialog([this] { return makeEditDialog(); }, RecordAction::Add);
    refreshRecord();
}

void MasterPlainListPage::editRecord()
{
    if (!checkCurrentRow())
        return;
    const QString key = currentKey();
    QString renamed;
    runRecordDialog([this] { return makeEditDialog(); }, RecordAction::Edit, key, &renamed);
    // A key change closes nothing but changes the key, so reload whatever the answer was.
    refreshRecord();
    // renamed is filled only when the dialog changed the code; otherwise the row is found again by
    // the key it had before.
    grid()->setCurrentRowWhere(m_keyColumn, renamed.isEmpty() ? key : renamed);
}

void MasterPlainListPage::viewRecord()
{
    if (!checkCurrentRow())
        return;
    runRecordDialog([this] { return makeEditDialog(); }, RecordAction::View, currentKey());
}

} // namespace hemu::ui
