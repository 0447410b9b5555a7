#pragma once

#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace hemu::core {

/// A grid's visible content handed to the spreadsheet writers: titles, then rows of values.
/// A value is QString (text), hemu::Decimal (number shown with the column's places),
/// bool, QDate, or invalid (empty cell).
struct SheetTable
{
    QStringList headers;
    /// Decimal places of each column's numbers (0..4); -1 writes numbers without a fixed format.
    std::vector<int> places;
    std::vector<std::vector<QVariant>> rows;

    int columnCount() const { return int(headers.size()); }
    int placesOf(int column) const { return column < int(places.size()) ? places[size_t(column)] : -1; }
};

/// One sheet read from a workbook: the first row gives the column names, the rest the rows.
/// Every cell is text: numbers as the shortest text that gives the stored value back.
struct SheetData
{
    QStringList columns;
    std::vector<QStringList> rows;

    int columnIndex(const QString& name) const;
    /// Cell text, empty for a missing cell.
    QString cell(int row, int column) const;
};

} // namespace hemu::core
