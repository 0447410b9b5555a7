/*
 * Connects list queries to a grid's paging model. loadPages hands the model a fetcher that reads
 * each page through the current connection. loadListPages wraps it in the wait cursor and turns a
 * database error into an empty grid and a message.
 */
#include "ui/framework/ListLoading.h"

#include <QApplication>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

void loadPages(DataGrid* grid, const core::ListQuery& query, int pageSize)
{
    grid->model()->load(
        [query](int first, int skip) {
            return core::fetchPage(Dm::current().connection(), query, first, skip);
        },
        pageSize);
}

void loadListPages(DataGrid* grid, const core::ListQuery& query, int pageSize)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loadPages(grid, query, pageSize);
    } catch (const fb::DbError& e) {
        grid->model()->clear();
        // The cursor is restored before the error box, so the box does not show the wait cursor.
        QApplication::restoreOverrideCursor();
        ShowError(e.message());
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace hemu::ui
