#pragma once

#include <vector>

#include "ui/framework/GridColumn.h"

namespace hemu::ui {

/// The columns of ZLSPINFO in the goods list and the goods picker.
std::vector<GridColumn> goodsColumns();

} // namespace hemu::ui
