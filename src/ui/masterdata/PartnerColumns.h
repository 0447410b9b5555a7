#pragma once

#include <vector>

#include "ui/framework/GridColumn.h"

namespace hemu::ui {

class DataGrid;

/// The columns of ZLCUSTOM in the partner list and the partner picker (code and name first).
std::vector<GridColumn> partnerColumns();
/// The columns of ZLEMPLOYEE in the employee list and the employee picker.
std::vector<GridColumn> employeeColumns();
/// The columns of ZLCKINFO in the warehouse list.
std::vector<GridColumn> warehouseColumns();
/// The columns of the account list (BankMoney is the balance: opening + movements).
std::vector<GridColumn> bankColumns();

/// Fits the columns to their content (at most 260 pixels each) when the window has no saved
/// layout, so a first look shows whole names (call after the layout was restored).
void fitColumnsWithoutLayout(DataGrid* grid, const QString& windowName);

} // namespace hemu::ui
