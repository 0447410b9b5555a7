/*
 * Declares the partner variant of the master-data Excel import dialog. It names the template file
 * and overrides the choice check and the import of the sheet's rows.
 */
#pragma once

#include "ui/masterdata/MasterImportDialog.h"

namespace hemu::ui {

/// The Excel import of partners (TfrmExcelToCustom, "往来单位EXCEL文件导入").
class PartnerImportDialog final : public MasterImportDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartnerImportDialog)

public:
    explicit PartnerImportDialog(QWidget* parent = nullptr);

    static QString templateFile() { return QStringLiteral("往来单位模板.xls"); }

protected:
    bool checkChoices() override;
    core::ImportOutcome importRows(const core::SheetData& sheet) override;
};

} // namespace hemu::ui
