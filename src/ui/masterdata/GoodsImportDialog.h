#pragma once

#include <memory>

#include <QDialog>

#include "core/framework/SheetTable.h"
#include "core/masterdata/GoodsService.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace hemu::core {
class ExcelWorkbook;
}

namespace hemu::ui {

/// The Excel import of goods (TfrmExcelToSp, "商品资料导入"): a workbook's sheet, the column
/// mapping, one class and one state for all rows, all or nothing.
class GoodsImportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoodsImportDialog)

public:
    explicit GoodsImportDialog(QWidget* parent = nullptr);
    ~GoodsImportDialog() override;

    /// Opens a workbook: fills the sheet list and shows the first sheet. False after showing the error.
    bool openFile(const QString& path);
    /// Shows a sheet and offers its columns to the mapping combos.
    void loadSheet(const QString& name);
    /// "开始导入". True when the goods were imported.
    bool startImport();

    QComboBox* sheetCombo() const { return m_cbbSheet; }
    /// The mapping combo with the given objectName (cbbSpCode …).
    QComboBox* mappingCombo(const QString& objectName) const;
    QLineEdit* classEdit() const { return m_cbbSpClass; }
    QComboBox* stateCombo() const { return m_cbbSpState; }
    const core::SheetData& sheet() const { return m_sheet; }

private:
    core::GoodsImportMapping mapping() const;

    std::unique_ptr<core::ExcelWorkbook> m_book;
    core::SheetData m_sheet;
    QComboBox* m_cbbSheet = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_cbbSpClass = nullptr;
    QComboBox* m_cbbSpState = nullptr;
};

} // namespace hemu::ui
