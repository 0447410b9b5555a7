/*
 * Holds a bill's line grid as one list of display strings per row, each as wide as the layout's
 * column count, with column 0 carrying the line number. Every read and write goes through cell and
 * setCell, which ignore out-of-range positions, so the numeric, code and search helpers behave the
 * same way. Numbers are written only by the constructor, clear and appendRow; removeRow and
 * clearRow leave the numbers that remain untouched.
 */
#include "core/bills/BillGrid.h"

namespace hemu::bills {

namespace {

// Column 0 gets the number as text and every other column an empty string.
QStringList emptyRow(int columns, int no)
{
    QStringList row;
    row.reserve(columns);
    row << QString::number(no);
    for (int c = 1; c < columns; ++c)
        row << QString();
    return row;
}

} // namespace

BillGrid::BillGrid(LineLayout layout, int rows) : m_cols(layoutColumns(layout))
{
    m_cells.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        m_cells.push_back(emptyRow(m_cols.count, r + 1));
}

QString BillGrid::cell(int row, int column) const
{
    // An out-of-range position reads as an empty string, which number and lineNo then turn into 0.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_cols.count)
        return {};
    return m_cells[size_t(row)][column];
}

void BillGrid::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_cols.count)
        return;
    m_cells[size_t(row)][column] = text;
}

Decimal BillGrid::number(int row, int column) const
{
    return Decimal::fromString(cell(row, column).trimmed());
}

int BillGrid::lineNo(int row) const
{
    return cell(row, LayoutColumns::kNo).trimmed().toInt();
}

void BillGrid::clear()
{
    for (int r = 0; r < rowCount(); ++r)
        m_cells[size_t(r)] = emptyRow(m_cols.count, r + 1);
}

void BillGrid::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Numbers are not rewritten: removing the row numbered 5 from rows 1..200 leaves
    // 1,2,3,4,6,…,200 in 199 rows.
    m_cells.erase(m_cells.begin() + row);
}

void BillGrid::appendRow()
{
    // The new number continues from the last row's number, not from the row count. After the
    // removal above it is 201. An empty grid, or a last number that cannot be read, starts at 1.
    const int last = m_cells.empty() ? 0 : lineNo(rowCount() - 1);
    m_cells.push_back(emptyRow(m_cols.count, last + 1));
}

int BillGrid::firstEmptyRow() const
{
    for (int r = 0; r < rowCount(); ++r) {
        if (!hasCode(r))
            return r;
    }
    return -1;
}

int BillGrid::firstBlankRow() const
{
    for (int r = 0; r < rowCount(); ++r) {
        // This check does not trim. A code cell holding only spaces ends the scan in firstEmptyRow
        // but not here.
        if (cell(r, LayoutColumns::kCode).isEmpty())
            return r;
    }
    return -1;
}

int BillGrid::rowOfGoods(const QString& code) const
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int r = 0; r < rowCount(); ++r) {
        if (this->code(r) == wanted)
            return r;
    }
    return -1;
}

int BillGrid::filledRows() const
{
    int n = 0;
    for (int r = 0; r < rowCount(); ++r)
        n += hasCode(r) ? 1 : 0;
    return n;
}

void BillGrid::clearRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QString no = cell(row, LayoutColumns::kNo);
    // The row is blanked with a placeholder number, then the old text of column 0 is put back.
    m_cells[size_t(row)] = emptyRow(m_cols.count, 0);
    m_cells[size_t(row)][LayoutColumns::kNo] = no;
}

QString BillGrid::copyText(const QStringList& titles) const
{
    QString out;
    auto line = [&](const QStringList& cells) {
        // Column 0 is skipped. A title list shorter than the grid gives empty cells through
        // value().
        for (int c = 1; c < m_cols.count; ++c)
            out += cells.value(c).trimmed() + QLatin1Char('\t');
        out += QLatin1Char('\n');
    };
    line(titles);
    for (const QStringList& row : m_cells) {
        if (!row.value(LayoutColumns::kCode).trimmed().isEmpty())
            line(row);
    }
    return out;
}

} // namespace hemu::bills
