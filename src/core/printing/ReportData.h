#pragma once

#include <functional>
#include <vector>

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace hemu {
struct CompanyInfo;
struct Settings;
namespace fb {
struct ResultSet;
}
} // namespace hemu

namespace hemu::printing {

/// A named table handed to a template: columns by name, rows of values as read from the
/// database (text, hemu::Decimal, QDate, bool, integers, null as an invalid QVariant).
struct ReportDataset
{
    QString name;        // "MasterDs", "DetailDs"
    QStringList aliases; // further names templates may use, e.g. the table name "BUSBILL"
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;

    int rowCount() const { return static_cast<int>(rows.size()); }
    /// Case-insensitive; -1 when missing.
    int columnIndex(const QString& column) const;
    /// Whether the name or one of the aliases matches (case-insensitive).
    bool answersTo(const QString& dataset) const;
    QVariant value(int row, int column) const;

    static ReportDataset fromResultSet(const QString& name, const fb::ResultSet& rs);
};

/// Decimal places of the program's three number formats (PriceSet, CountSet, MoneySet).
struct NumberFormats
{
    int pricePlaces = 2;
    int countPlaces = 2;
    int moneyPlaces = 2;
    static NumberFormats fromSettings(const Settings& s);
};

/// A template variable, shown in the designer under its category.
struct ReportVariable
{
    QString category; // " 用户变量", " 公司信息" or a caller's own
    QString name;
    QVariant value;
};

/// Everything a template is rendered against.
struct ReportData
{
    ReportDataset master; // named MasterDs
    ReportDataset detail; // named DetailDs; one detail band row per record
    /// The master's current row (a list dataset positioned on the printed bill).
    int masterRow = 0;
    /// Reports and receipts bind one dataset twice: inside the detail band MasterDs then
    /// follows the detail record.
    bool masterIsDetail = false;
    std::vector<ReportVariable> variables;
    NumberFormats formats;
    /// Department name of a ZlEmployeeClass ID (GetDepotName); empty text when unset.
    std::function<QString(int)> depotName;

    /// Sets or replaces a variable (names compare without case).
    void setVariable(const QString& category, const QString& name, const QVariant& value);
    const ReportVariable* variable(const QString& name) const;

    /// The variables every print run gets: SumRow = 10, RecordCount = detail rows,
    /// dBeginDate/dEndDate (null for a zero date) in " 用户变量"; the company's data in
    /// " 公司信息".
    void setStandardVariables(const QDate& beginDate, const QDate& endDate, const CompanyInfo& company);
};

/// Categories of the standard variables, with the leading blank they are written with.
inline QString userVariablesCategory()
{
    return QStringLiteral(" 用户变量");
}
inline QString companyVariablesCategory()
{
    return QStringLiteral(" 公司信息");
}

} // namespace hemu::printing
