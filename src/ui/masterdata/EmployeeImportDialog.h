/*
 * Declares the employee Excel import dialog, which fills in the shared MasterImportDialog and
 * overrides its choice check and row import; templateFile names the template sheet.
 */
#pragma once

#include "ui/masterdata/MasterImportDialog.h"

namespace hemu::ui {

/// The Excel import of employees (TfrmExceltoEmp, "职员信息EXCEL文件导入").
class EmployeeImportDialog final : public MasterImportDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmployeeImportDialog)

public:
    explicit EmployeeImportDialog(QWidget* parent = nullptr);

    static QString templateFile() { return QStringLiteral("职员模板.xls"); }

protected:
    bool checkChoices() override;
    core::ImportOutcome importRows(const core::SheetData& sheet) override;
};

} // namespace hemu::ui
