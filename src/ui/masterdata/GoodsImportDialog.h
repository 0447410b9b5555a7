#pragma once

#include "ui/masterdata/MasterImportDialog.h"

namespace hemu::ui {

/// The Excel import of goods (TfrmExcelToSp, "商品资料导入"): a workbook's sheet, the column
/// mapping, one class and one state for all rows, all or nothing.
class GoodsImportDialog final : public MasterImportDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoodsImportDialog)

public:
    explicit GoodsImportDialog(QWidget* parent = nullptr);

    /// "打开导入模板": the goods template as shipped, .xls or else .xlsx; nothing is written.
    void openTemplate() override;

protected:
    bool checkChoices() override;
    core::ImportOutcome importRows(const core::SheetData& sheet) override;

private:
    core::GoodsImportMapping mapping() const;
};

} // namespace hemu::ui
