#pragma once

#include <QString>

#include "core/framework/SheetTable.h"

namespace hemu::core {

/// The goods import template: the captions of the mapping combos as column names and two
/// example rows, the sheet users fill in before "开始导入".
SheetTable goodsImportTemplate();
/// Writes "商品资料模板.xls" and "商品资料模板.xlsx" into a folder (the program's Excel folder)
/// unless they exist. Returns false when a file cannot be written.
bool writeGoodsTemplates(const QString& excelDir);

} // namespace hemu::core
