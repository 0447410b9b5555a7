#pragma once

#include <memory>

#include <QHash>
#include <QString>
#include <QVariant>

#include "core/printing/ReportData.h"

namespace hemu::printing {

namespace expr {
struct Node;
}

/// Evaluates the expressions of a template against its data.
///
/// Text items hold literal text with expressions in square brackets:
/// "客户：[MasterDs.\"CUSNAME\"]  合计：[Sum(DetailDs.\"SPMONEY\")]". Inside the brackets:
/// - data references Dataset."FIELD" or Dataset.FIELD (MasterDs, DetailDs or an alias);
/// - variables (SumRow, RecordCount, dBeginDate, dEndDate, CompanyName …, Page, TotalPages,
///   Line, Date, Time; FastReport's "Page#", "TotalPages#", "Line#" are accepted too);
///   a bare name that is no variable is looked up as a detail, then a master column;
/// - numbers, 'text' (a doubled quote inside), + - * / (decimal arithmetic), & (joins text),
///   = <> < > <= >=, and, or, not, parentheses;
/// - functions, names without regard to case: SmallToBig, GetDepotName, Sum, PageSum,
///   Count, Avg, Max, Min, IIF, FormatFloat, FormatDateTime, Round, Abs, Trim, Copy, Length,
///   Date, Now.
/// An expression that cannot be read or evaluated yields a readable error text, never a crash.
class ExpressionEvaluator
{
public:
    explicit ExpressionEvaluator(const ReportData& data);
    ~ExpressionEvaluator();
    ExpressionEvaluator(const ExpressionEvaluator&) = delete;
    ExpressionEvaluator& operator=(const ExpressionEvaluator&) = delete;

    /// The current detail record (-1 outside the detail band).
    void setRow(int row) { m_row = row; }
    int row() const { return m_row; }
    /// Page number (from 1), total pages and the detail records printed on this page.
    void setPage(int page, int totalPages, int firstRow = 0, int lastRow = -1);

    /// Value of one expression (without the brackets). On failure returns an invalid value
    /// and sets *error.
    QVariant evaluate(const QString& expression, QString* error);
    /// Literal text with every [expression] replaced by its formatted value; a failing
    /// expression becomes "[表达式错误：…]". *single receives the value when the whole text
    /// is one expression (for spreadsheet export), else an invalid value.
    QString expand(const QString& text, const QString& format, QVariant* single = nullptr);

    /// The text shown in place of a failing expression.
    static QString errorText(const QString& message);

private:
    struct Impl;
    const ReportData& m_data;
    int m_row = -1;
    int m_page = 1;
    int m_totalPages = 1;
    int m_pageFirstRow = 0;
    int m_pageLastRow = -1;
    int m_aggregateDepth = 0;
    QHash<QString, std::shared_ptr<const expr::Node>> m_cache;
    QHash<QString, QString> m_parseErrors;

    friend struct Impl;
};

} // namespace hemu::printing
