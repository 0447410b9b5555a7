/*
 * Evaluates the bracketed expressions in template text against report data. evaluate parses each
 * distinct expression text once, keeps the parsed tree or its parse error, and runs an Impl bound
 * to this evaluator, returning an empty QVariant and filling error on failure. expand scans text,
 * puts each bracketed value (formatted) or an error marker in its place, and can return the raw
 * value. setPage stores page numbers and the page's row range on the evaluator, which Impl
 * receives.
 */
#include "core/printing/Expression.h"

#include "core/printing/ExpressionNode.h"
#include "core/printing/ValueFormat.h"

namespace hemu::printing {

using expr::Failure;
using expr::Node;

ExpressionEvaluator::ExpressionEvaluator(const ReportData& data) : m_data(data) {}
ExpressionEvaluator::~ExpressionEvaluator() = default;

void ExpressionEvaluator::setPage(int page, int totalPages, int firstRow, int lastRow)
{
    m_page = page;
    m_totalPages = totalPages;
    m_pageFirstRow = firstRow;
    m_pageLastRow = lastRow;
}

QString ExpressionEvaluator::errorText(const QString& message)
{
    return QStringLiteral("[表达式错误：%1]").arg(message);
}

QVariant ExpressionEvaluator::evaluate(const QString& expression, QString* error)
{
    // A miss yields an empty pointer; a text that failed to parse is served from m_parseErrors and
    // not parsed again.
    std::shared_ptr<const Node> node = m_cache.value(expression);
    if (!node) {
        if (m_parseErrors.contains(expression)) {
            if (error)
                *error = m_parseErrors.value(expression);
            return {};
        }
        try {
            node = expr::parse(expression);
            m_cache.insert(expression, node);
        } catch (const Failure& f) {
            // The expression is trimmed in the message, so " a+ " reports as “a+”.
            const QString msg = QStringLiteral("“%1”：%2").arg(expression.trimmed(), f.message);
            m_parseErrors.insert(expression, msg);
            if (error)
                *error = msg;
            return {};
        }
    }
    // Evaluation failures are reported on every call and, unlike parse failures, never cached.
    try {
        Impl impl{*this};
        return impl.eval(*node);
    } catch (const Failure& f) {
        if (error)
            *error = QStringLiteral("“%1”：%2").arg(expression.trimmed(), f.message);
        return {};
    }
}

QString ExpressionEvaluator::expand(const QString& text, const QString& format, QVariant* single)
{
    if (single)
        *single = QVariant();
    // Without any '[' the text comes back unchanged and single stays null.
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    int segments = 0;
    bool onlyExpression = true;
    QVariant lastValue;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            out += c;
            onlyExpression = false;
            ++i;
            continue;
        }
        // Find the matching bracket, skipping quoted text and nested brackets.
        int depth = 0;
        int j = i;
        QChar quote;
        // Depth counts brackets, so "[a[1]]" closes at its last ']'; brackets inside quotes are
        // skipped.
        for (; j < n; ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
                continue;
            }
            if (d == QLatin1Char('\'') || d == QLatin1Char('"'))
                quote = d;
            else if (d == QLatin1Char('['))
                ++depth;
            else if (d == QLatin1Char(']') && --depth == 0)
                break;
        }
        // For "['abc]" the quote never closes, so j falls back to the first ']' and "'abc" is
        // evaluated, reporting the quote error.
        if (j >= n && !quote.isNull()) {
            // An unbalanced quote inside brackets: take the first closing bracket so the
            // expression reports the quote instead of swallowing the rest of the text.
            const qsizetype close = text.indexOf(QLatin1Char(']'), i);
            if (close > i)
                j = static_cast<int>(close);
        }
        if (j >= n) { // an unclosed bracket is plain text
            out += text.mid(i);
            onlyExpression = false;
            break;
        }
        const QString expression = text.mid(i + 1, j - i - 1);
        QString error;
        const QVariant v = evaluate(expression, &error);
        ++segments;
        // An error is written inline, and the remaining segments are still expanded.
        if (!error.isEmpty()) {
            out += errorText(error);
            lastValue = QVariant();
        } else {
            out += formatValue(v, format, m_data.formats);
            lastValue = v;
        }
        i = j + 1;
    }
    // Only text that is exactly one expression, such as "[x]" but not "a[x]" or "[x][y]", returns
    // its value; an erroring one returns null.
    if (single && segments == 1 && onlyExpression)
        *single = lastValue;
    return out;
}

} // namespace hemu::printing
