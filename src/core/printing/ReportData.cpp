/*
 * Implements the lookups and builders behind the report data model. Datasets find columns and
 * answer to their name or aliases without case, and an out-of-range cell reads as an invalid
 * QVariant, the same as a null. Variables sit in a list keyed by a case-insensitive name.
 * fromResultSet copies a query result into a dataset, and NumberFormats reads its decimal places
 * from Settings. setStandardVariables fills the fixed variables of a print run; it reads detail's
 * row count when called, so detail must be filled first.
 */
#include "core/printing/ReportData.h"

#include "common/Settings.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"

namespace hemu::printing {

// Linear scan that returns the first match, so of two columns differing only in case the earlier
// one wins.
int ReportDataset::columnIndex(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ReportDataset::answersTo(const QString& dataset) const
{
    if (name.compare(dataset, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& a : aliases)
        if (a.compare(dataset, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Both indexes are bounds-checked; a row shorter than the column list yields an invalid QVariant
// for the missing cells.
QVariant ReportDataset::value(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const auto& r = rows[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(r.size()))
        return {};
    return r[static_cast<std::size_t>(column)];
}

// Only name, columns and rows are set; aliases stay empty for the caller to add.
ReportDataset ReportDataset::fromResultSet(const QString& name, const fb::ResultSet& rs)
{
    ReportDataset d;
    d.name = name;
    // The engine reports column names in upper case; templates match them without case.
    d.columns = rs.columns;
    d.rows = rs.rows;
    return d;
}

NumberFormats NumberFormats::fromSettings(const Settings& s)
{
    return NumberFormats{s.pricePlaces(), s.countPlaces(), s.moneyPlaces()};
}

// A replaced entry keeps its list position and first spelling but takes the new category and
// value; e.g. setting "recordcount" after "RecordCount" updates the one entry named "RecordCount".
void ReportData::setVariable(const QString& category, const QString& name, const QVariant& value)
{
    for (auto& v : variables) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.category = category;
            v.value = value;
            return;
        }
    }
    variables.push_back(ReportVariable{category, name, value});
}

// The pointer refers into variables and becomes dangling once a later setVariable appends and the
// vector reallocates.
const ReportVariable* ReportData::variable(const QString& name) const
{
    for (const auto& v : variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

void ReportData::setStandardVariables(const QDate& beginDate, const QDate& endDate,
                                      const CompanyInfo& company)
{
    const QString user = userVariablesCategory();
    setVariable(user, QStringLiteral("SumRow"), 10);
    setVariable(user, QStringLiteral("RecordCount"), detail.rowCount());
    // An invalid date is stored as a null QVariant rather than as an invalid QDate value.
    setVariable(user, QStringLiteral("dBeginDate"), beginDate.isValid() ? QVariant(beginDate) : QVariant());
    setVariable(user, QStringLiteral("dEndDate"), endDate.isValid() ? QVariant(endDate) : QVariant());
    const QString co = companyVariablesCategory();
    setVariable(co, QStringLiteral("CompanyName"), company.CompanyName);
    setVariable(co, QStringLiteral("CompanyPhone"), company.CompanyPhone);
    setVariable(co, QStringLiteral("CompanyFax"), company.CompanyFax);
    setVariable(co, QStringLiteral("CompanyMan"), company.CompanyMan);
    setVariable(co, QStringLiteral("CompanyEmail"), company.CompanyEmail);
    setVariable(co, QStringLiteral("CompanyAddress"), company.CompanyAddr);
    setVariable(co, QStringLiteral("CompanyURL"), company.CompanyURL);
    // Names are looked up without case, so this spelling also matches a template's CompanyYB.
    setVariable(co, QStringLiteral("ComPanyYB"), company.CompanyYB);
    setVariable(co, QStringLiteral("CompanyNote"), company.CompanyNote);
}

} // namespace hemu::printing
