#pragma once

#include "core/framework/ListQuery.h"

namespace hemu::ui {

class DataGrid;

/// Loads a list statement into the grid a page at a time; further pages come as the user
/// scrolls. Throws DbError when the first page cannot be read.
void loadPages(DataGrid* grid, const core::ListQuery& query, int pageSize);

/// loadPages() for a list window, under the wait cursor. A database failure empties the grid
/// and shows the database's text.
void loadListPages(DataGrid* grid, const core::ListQuery& query, int pageSize);

} // namespace hemu::ui
