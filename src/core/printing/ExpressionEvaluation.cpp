// Evaluating a syntax tree: data references, variables, operators and the dispatch of calls.

#include <QDateTime>
#include <QHash>

#include "core/printing/ExpressionNode.h"

namespace hemu::printing {

using namespace expr;

// Resolves Dataset.COLUMN to a cell. The name is tried against the master first and then the
// detail, so a name both datasets answer to reads the master. The master reads its fixed
// masterRow, except when masterIsDetail is set and a detail row is current; then it reads the
// detail at that row. The detail reads the current row, or row 0 outside the detail band.
QVariant ExpressionEvaluator::Impl::fieldValue(const QString& dataset, const QString& column) const
{
    const ReportData& d = data();
    const ReportDataset* ds = nullptr;
    int row = 0;
    if (d.master.answersTo(dataset)) {
        ds = &d.master;
        row = d.masterRow;
        if (d.masterIsDetail && ev.m_row >= 0) {
            ds = &d.detail;
            row = ev.m_row;
        }
    } else if (d.detail.answersTo(dataset)) {
        ds = &d.detail;
        row = ev.m_row >= 0 ? ev.m_row : 0;
    } else {
        // fail throws, so ds is set on every path that reaches the column lookup.
        fail(QStringLiteral("没有名为“%1”的数据集").arg(dataset));
    }
    const int col = ds->columnIndex(column);
    if (col < 0)
        fail(QStringLiteral("数据集“%1”中没有字段“%2”").arg(dataset, column));
    return ds->value(row, col);
}

bool ExpressionEvaluator::Impl::builtin(const QString& name, QVariant* out) const
{
    // The page variables; FastReport's "Page#", "TotalPages#", "Line#" read the same.
    using Variable = QVariant (*)(const ExpressionEvaluator& e);
    // The table is built once, on first use. Its keys are lower case because the lookup below
    // lower-cases the name.
    static const QHash<QString, Variable> variables = {
        {QStringLiteral("page"), [](const ExpressionEvaluator& e) { return QVariant(e.m_page); }},
        {QStringLiteral("totalpages"), [](const ExpressionEvaluator& e) { return QVariant(e.m_totalPages); }},
        {QStringLiteral("line"),
         [](const ExpressionEvaluator& e) { return e.m_row >= 0 ? QVariant(e.m_row + 1) : QVariant(0); }},
        {QStringLiteral("date"), [](const ExpressionEvaluator&) { return QVariant(QDate::currentDate()); }},
        {QStringLiteral("time"), [](const ExpressionEvaluator&) { return QVariant(QTime::currentTime()); }},
    };
    // Case is ignored and one trailing '#' is dropped, so 'Page#', 'PAGE' and 'page' find the same
    // entry. Date and Time are read anew on each evaluation.
    QString n = name.toLower();
    if (n.endsWith(QLatin1Char('#')))
        n.chop(1);
    const auto it = variables.constFind(n);
    if (it == variables.cend())
        return false;
    *out = it.value()(ev);
    return true;
}

// A bare name is resolved in a fixed order: page variables, the caller's variables, the standard
// fallbacks, a detail column, then a master column. An earlier match hides a later one, so a
// caller variable named Page never wins over the page number.
QVariant ExpressionEvaluator::Impl::name(const QString& n) const
{
    QVariant v;
    if (builtin(n, &v))
        return v;
    if (const ReportVariable* var = data().variable(n))
        return var->value;
    // The standard variables exist even when a caller did not set them, so a template
    // never fails on them: the row counts are known, the rest is empty.
    const QString low = n.toLower();
    if (low == QLatin1String("sumrow"))
        return 10;
    if (low == QLatin1String("recordcount"))
        return data().detail.rowCount();
    // These names give an invalid QVariant instead of an error.
    static const char* const empty[] = {"dbegindate", "denddate",   "companyname",  "companyphone",
                                        "companyfax", "companyman", "companyemail", "companyaddress",
                                        "companyurl", "companyyb",  "companynote"};
    for (const char* e : empty)
        if (low == QLatin1String(e))
            return {};
    const ReportData& d = data();
    // A detail column is read at the current row, or at row 0 outside the detail band. A master
    // column goes through fieldValue and so follows its masterIsDetail rule.
    if (d.detail.columnIndex(n) >= 0)
        return d.detail.value(ev.m_row >= 0 ? ev.m_row : 0, d.detail.columnIndex(n));
    if (d.master.columnIndex(n) >= 0)
        return fieldValue(d.master.name, n);
    fail(QStringLiteral("未知的变量或字段“%1”").arg(n));
}

void ExpressionEvaluator::Impl::arity(const Node& n, std::size_t lo, std::size_t hi) const
{
    if (n.args.size() < lo || n.args.size() > hi) {
        // The message names one count when lo equals hi, and the range otherwise.
        if (lo == hi)
            fail(QStringLiteral("函数 %1 需要 %2 个参数").arg(n.name).arg(lo));
        fail(QStringLiteral("函数 %1 需要 %2 到 %3 个参数").arg(n.name).arg(lo).arg(hi));
    }
}

// Lazy functions get the node and evaluate what they need themselves. For eager ones every
// argument is evaluated before the name is checked, so in Foo(1/0) the division error is reported
// rather than the unknown function.
QVariant ExpressionEvaluator::Impl::call(const Node& n)
{
    const Function* f = function(n.name.toLower());
    if (f && f->lazy)
        return f->lazy(*this, n);
    std::vector<QVariant> a;
    a.reserve(n.args.size());
    for (const auto& arg : n.args)
        a.push_back(eval(*arg));
    if (!f)
        fail(QStringLiteral("未知的函数“%1”").arg(n.name));
    return f->eager(*this, n, a);
}

QVariant ExpressionEvaluator::Impl::binary(const Node& n)
{
    const QString& op = n.name;
    // C++ && and || stop early, so the right operand is not evaluated, and its errors are not
    // raised, when the left one already decides.
    if (op == QLatin1String("and"))
        return truth(eval(*n.args[0])) && truth(eval(*n.args[1]));
    if (op == QLatin1String("or"))
        return truth(eval(*n.args[0])) || truth(eval(*n.args[1]));
    const QVariant a = eval(*n.args[0]);
    const QVariant b = eval(*n.args[1]);
    if (op == QLatin1String("&"))
        return plainText(a) + plainText(b);
    // With text on either side, + joins like &, so 'No.' + 5 gives text. Only when neither side is
    // text does it add as decimals.
    if (op == QLatin1String("+") && (isText(a) || isText(b)))
        return plainText(a) + plainText(b);
    if (op == QLatin1String("+"))
        return dec(number(a, QStringLiteral("值")) + number(b, QStringLiteral("值")));
    if (op == QLatin1String("-"))
        return dec(number(a, QStringLiteral("值")) - number(b, QStringLiteral("值")));
    if (op == QLatin1String("*"))
        return dec(number(a, QStringLiteral("值")) * number(b, QStringLiteral("值")));
    if (op == QLatin1String("/")) {
        // The divisor is converted and checked before the dividend is converted, so a zero divisor
        // is reported even when the dividend is not a number.
        const Decimal divisor = number(b, QStringLiteral("除数"));
        if (divisor.isZero())
            fail(QStringLiteral("除数为零"));
        return dec(number(a, QStringLiteral("值")) / divisor);
    }
    // Every remaining operator is a comparison on the sign of compareValues: negative, zero or
    // positive. An unknown operator still computes it before failing.
    const int c = compareValues(a, b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    if (op == QLatin1String(">="))
        return c >= 0;
    fail(QStringLiteral("未知的运算符“%1”").arg(op));
}

QVariant ExpressionEvaluator::Impl::eval(const Node& n)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.value;
    case Node::Kind::Field:
        return fieldValue(n.dataset, n.name);
    case Node::Kind::Name:
        return name(n.name);
    case Node::Kind::Call:
        return call(n);
    case Node::Kind::Negate:
        return dec(-number(eval(*n.args[0]), QStringLiteral("值")));
    case Node::Kind::Not:
        return !truth(eval(*n.args[0]));
    case Node::Kind::Binary:
        return binary(n);
    }
    return {};
}

} // namespace hemu::printing
