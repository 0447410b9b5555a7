#pragma once

#include <vector>

#include <QDialog>

#include "core/bills/CountFile.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace hemu::ui {

/// The counting-device import window TfrmExportInPD ("盘点机数据导入"): a grid of 1 000 barcode /
/// quantity rows filled from TXT files, the separator choice, the row counter, 清空表格 and
/// 生成盘点. The rows can be corrected by hand before they are accepted; what a file held past
/// the free rows is listed by its file lines, never dropped silently.
class CountImportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountImportDialog)

public:
    explicit CountImportDialog(QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QComboBox* separatorCombo() const { return m_cbbSeparator; }
    QLabel* counter() const { return m_lbCount; }

    /// 导入TXT文件: asks for the file (without a path) and puts its rows into the free rows.
    void importFile(const QString& path = {});
    /// 清空表格 after the question.
    void clearGrid();
    /// 生成盘点: every row with a barcode needs a numeric quantity; accepts the rows.
    void generate();

    /// iFlag: the rows were accepted.
    bool isAccepted() const { return m_flag; }
    /// The accepted rows with their file lines (hand-typed rows: their grid row).
    const std::vector<bills::CountRow>& rows() const { return m_rows; }
    /// File lines not taken because the grid was full.
    const std::vector<int>& beyondLines() const { return m_beyond; }

private:
    int firstFreeRow(int from) const;
    void countRows();

    QTableWidget* m_grid = nullptr;
    QComboBox* m_cbbSeparator = nullptr;
    QLabel* m_lbCount = nullptr;
    std::vector<int> m_fileLines; // per grid row: the file line it came from, 0 when typed
    std::vector<bills::CountRow> m_rows;
    std::vector<int> m_beyond;
    bool m_flag = false;
};

} // namespace hemu::ui
