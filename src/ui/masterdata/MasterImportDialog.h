#pragma once

#include <memory>

#include <QDialog>
#include <QStringList>

#include "core/framework/SheetTable.h"
#include "core/masterdata/MasterRecord.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QTableWidget;

namespace hemu::core {
class ExcelWorkbook;
}

namespace hemu::ui {

/// The Excel import window shared by goods, partners and employees: open a workbook (.xls or
/// .xlsx), choose a sheet, map its columns with one combo per field (columns named like a
/// combo's caption are mapped at once), choose one class and one state for all rows, and
/// import all or nothing through the core service of the concrete window.
class MasterImportDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterImportDialog)

public:
    struct Spec
    {
        QString objectName;
        QString title;
        QString templateFile;           // under the program's Excel folder
        core::SheetTable templateTable; // written there when the file is missing
        QString help;
        QStringList captions;    // mapping combo captions, in the core mapping's order
        QStringList comboNames;  // their object names
        QStringList altCaptions; // another header that maps the same combo (may be shorter)
        QString classTable;
        QString classCaption;
        QString stateCaption;
        QStringList stateItems;
        QString classEditName = QStringLiteral("cbbClass");
        QString stateComboName = QStringLiteral("cbbState");
        QString fileFilter = QStringLiteral("EXCEL文件 (*.xls);;XLSX (*.xlsx *.XLSX)");
        QString progressText = QStringLiteral("正在导入，请稍等...");
    };

    MasterImportDialog(Spec spec, QWidget* parent = nullptr);
    ~MasterImportDialog() override;

    /// Opens a workbook: fills the sheet list and shows the first sheet. False after showing the error.
    bool openFile(const QString& path);
    /// Shows a sheet and offers its columns to the mapping combos.
    void loadSheet(const QString& name);
    /// "打开导入模板": opens the template workbook, writing it first when the folder lacks it.
    virtual void openTemplate();
    /// "开始导入": checks the choices, imports, shows the outcome and closes. True when imported.
    bool startImport();

    QComboBox* sheetCombo() const { return m_cbbSheet; }
    /// The mapping combo with the given objectName.
    QComboBox* mappingCombo(const QString& objectName) const;
    QLineEdit* classEdit() const { return m_cbbClass; }
    QComboBox* stateCombo() const { return m_cbbState; }
    const core::SheetData& sheet() const { return m_sheet; }

protected:
    /// The sheet column chosen in the combo at index i of the captions, -1 when none.
    int mapped(int i) const;
    /// The class ID chosen for all rows, 0 when none.
    int classId() const;
    /// Shows the warning of the first missing choice and returns false.
    virtual bool checkChoices() = 0;
    /// Imports every row of the sheet.
    virtual core::ImportOutcome importRows(const core::SheetData& sheet) = 0;
    /// Warns, drops the combo down and returns false.
    bool missing(QComboBox* combo, const QString& message);
    QTableWidget* previewGrid() const { return m_grid; }
    QGridLayout* mappingLayout() const { return m_map; }

private:
    Spec m_spec;
    std::unique_ptr<core::ExcelWorkbook> m_book;
    core::SheetData m_sheet;
    QComboBox* m_cbbSheet = nullptr;
    QTableWidget* m_grid = nullptr;
    QGridLayout* m_map = nullptr;
    QLineEdit* m_cbbClass = nullptr;
    QComboBox* m_cbbState = nullptr;
};

} // namespace hemu::ui
