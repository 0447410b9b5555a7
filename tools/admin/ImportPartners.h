#pragma once

#include <QStringList>

// hemu-admin's imports of partners and employees from Excel workbooks: the same checks,
// messages and all-or-nothing rule as the import windows. Columns are mapped by their
// headers, which must read like the captions of the windows' mapping combos (客户编码,
// 客户名称 … / 工号, 姓名, 性别 …). Each prints the outcome and returns the exit code
// (0 imported, 1 refused or failed, 2 wrong arguments).

/// import-partners NAME FILE --class CLASS [--state 启用|停用] [--sheet SHEET]
int cmdImportPartners(const QStringList& args);
/// import-employees NAME FILE --class DEPARTMENT [--state 在职|离职] [--sheet SHEET]
int cmdImportEmployees(const QStringList& args);
