#pragma once

#include <QStringList>

/// hemu-admin import-goods NAME FILE --class CLASS [--state 启用|停用] [--sheet SHEET]:
/// the goods import of the window without one. The sheet's columns are mapped by their
/// headers (商品编码, 商品条码, 商品名称, 规格型号, 计量单位, 送货单价, 成本单价, 备注, 品牌,
/// 颜色, 库存上限, 库存下限); CLASS is a goods class name, made at the top level when missing.
/// Same checks, messages and all-or-nothing rule. Returns 0 imported, 1 refused or failed,
/// 2 wrong arguments.
int runImportGoods(const QStringList& args);
