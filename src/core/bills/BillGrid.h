#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "common/Decimal.h"
#include "core/bills/BillLayout.h"

namespace hemu::bills {

/// The line rows of a bill window's grid as the texts the user sees. Row indices are 0-based
/// line rows (the title row is not part of it); column 0 holds the line number 序号 that
/// becomes the stored `SH`. Every number is text in a display format, and saving parses the
/// cells back, so what is stored is what was shown.
class BillGrid
{
public:
    static constexpr int kLineRows = 200;

    explicit BillGrid(LineLayout layout, int rows = kLineRows);

    const LayoutColumns& columns() const { return m_cols; }
    LineLayout layout() const { return m_cols.layout; }
    int rowCount() const { return int(m_cells.size()); }
    int columnCount() const { return m_cols.count; }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    /// Column 1 trimmed is not empty.
    bool hasCode(int row) const { return !cell(row, LayoutColumns::kCode).trimmed().isEmpty(); }
    QString code(int row) const { return cell(row, LayoutColumns::kCode).trimmed(); }
    /// The cell parsed as a decimal; 0 when empty or unreadable.
    Decimal number(int row, int column) const;
    /// The line number in column 0 (0 when unreadable).
    int lineNo(int row) const;

    /// Empties every row and numbers column 0 from 1.
    void clear();
    /// Removes a row: the rows below move up with their numbers; the grid loses one row.
    void removeRow(int row);
    /// Appends an empty row numbered one past the last.
    void appendRow();
    /// First row whose column 1 is empty after trimming; -1 when every row holds goods.
    int firstEmptyRow() const;
    /// First row whose column 1 is empty without trimming (barcode filling); -1 when none.
    int firstBlankRow() const;
    /// First row holding the goods code (trimmed comparison); -1 when none.
    int rowOfGoods(const QString& code) const;
    /// Rows that hold goods.
    int filledRows() const;
    /// Empties one row, keeping its number.
    void clearRow(int row);

    /// The clipboard text of 复制表格信息: the title row and every row with goods, each made of
    /// the trimmed cells of columns 1 to the last, every cell followed by a tab.
    QString copyText(const QStringList& titles) const;

private:
    LayoutColumns m_cols;
    std::vector<QStringList> m_cells;
};

} // namespace hemu::bills
