// The built-in functions of the expressions: the aggregates over the detail records and a
// table of name → function for the rest.

#include <algorithm>

#include <QDateTime>
#include <QHash>

#include "core/printing/ExpressionNode.h"
// Amount in capitals comes from the shared utilities; until they are in the tree the
// function reports itself as missing instead of printing a wrong amount.
#if __has_include("common/MoneyToChinese.h")
#include "common/MoneyToChinese.h"
#define HEMU_HAVE_MONEY_TO_CHINESE 1
#endif
#include "core/printing/ValueFormat.h"

namespace hemu::printing {

using namespace expr;

// Evaluates one argument expression once per detail row by moving the evaluator's current row, and
// folds the values. Sum, Count, Avg, Max and Min cover all detail rows. PageSum covers the page's
// rows set by setPage, clipped to the last detail row; for example, page rows 20–39 over 30 detail
// rows give 20–29.
QVariant ExpressionEvaluator::Impl::aggregate(const Node& n, const QString& f)
{
    // The depth counter stays raised while the rows are walked, so an aggregate inside another
    // aggregate's argument fails here instead of moving the row under the outer loop.
    if (ev.m_aggregateDepth > 0)
        fail(QStringLiteral("汇总函数 %1 不能嵌套").arg(n.name));
    const bool count = f == QLatin1String("count");
    // Count takes zero or one argument; the other aggregates take exactly one.
    arity(n, count ? 0 : 1, 1);
    int first = 0;
    int last = data().detail.rowCount() - 1;
    if (f == QLatin1String("pagesum")) {
        first = ev.m_pageFirstRow;
        last = std::min(ev.m_pageLastRow, last);
    }
    // Here first is always 0, so Count() gives the number of detail rows without evaluating
    // anything, and 0 when there are none.
    if (count && n.args.empty())
        return last - first + 1;
    const int saved = ev.m_row;
    ++ev.m_aggregateDepth;
    // Restore puts back the caller's row and lowers the depth in its destructor, so both hold even
    // when an argument throws Failure partway through the rows.
    struct Restore
    {
        ExpressionEvaluator& e;
        int row;
        ~Restore()
        {
            e.m_row = row;
            --e.m_aggregateDepth;
        }
    } restore{ev, saved};
    Decimal sum;
    Decimal best;
    int seen = 0;
    for (int r = first; r <= last; ++r) {
        ev.m_row = r;
        const QVariant v = eval(*n.args[0]);
        // Count(x) counts rows where x is valid and not null, and the other aggregates skip such
        // rows. Avg therefore divides by the rows that hold a value: 10, null, 20 gives 15.
        if (count) {
            if (v.isValid() && !v.isNull())
                ++seen;
            continue;
        }
        if (!v.isValid() || v.isNull())
            continue;
        const Decimal d = number(v, QStringLiteral("汇总的值"));
        // The first value seen seeds best; after that Max keeps larger values and Min smaller
        // ones. sum runs for every function, but only Sum, PageSum and Avg return it.
        if (seen == 0 || (f == QLatin1String("max") && d > best) || (f == QLatin1String("min") && d < best))
            best = d;
        sum += d;
        ++seen;
    }
    if (count)
        return seen;
    // Max or Min with no values gives an invalid value. Avg with none gives a default Decimal
    // instead of dividing by zero.
    if (f == QLatin1String("max") || f == QLatin1String("min"))
        return seen ? dec(best) : QVariant();
    if (f == QLatin1String("avg"))
        return seen ? dec(sum / Decimal::fromInt(seen)) : dec(Decimal());
    return dec(sum);
}

// The built-in functions as static members with one of the two signatures of Function; the
// aggregates and IIF use the lazy one.
struct ExpressionEvaluator::Impl::Builtins
{

    using Args = std::vector<QVariant>;

    static QVariant sum(Impl& e, const Node& n) { return e.aggregate(n, QStringLiteral("sum")); }

    static QVariant pageSum(Impl& e, const Node& n) { return e.aggregate(n, QStringLiteral("pagesum")); }

    static QVariant count(Impl& e, const Node& n) { return e.aggregate(n, QStringLiteral("count")); }

    static QVariant avg(Impl& e, const Node& n) { return e.aggregate(n, QStringLiteral("avg")); }

    static QVariant max(Impl& e, const Node& n) { return e.aggregate(n, QStringLiteral("max")); }

    static QVariant min(Impl& e, const Node& n) { return e.aggregate(n, QStringLiteral("min")); }

    static QVariant iif(Impl& e, const Node& n)
    {
        e.arity(n, 3, 3);
        // Only the chosen branch is evaluated, so IIF(x = 0, 0, y / x) does not divide by zero.
        return truth(e.eval(*n.args[0])) ? e.eval(*n.args[1]) : e.eval(*n.args[2]);
    }

    static QVariant smallToBig(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 1, 1);
#ifdef HEMU_HAVE_MONEY_TO_CHINESE
        return MoneyToChinese(number(a[0], QStringLiteral("SmallToBig 的参数")));
#else
        (void)a;
        fail(QStringLiteral("金额大写功能尚未提供"));
#endif
    }

    static QVariant getDepotName(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 1, 1);
        // The argument is converted before the callback is checked, so a non-number fails even
        // when no depot lookup is set. The callback receives the raw value divided by
        // Decimal::kScale.
        const Decimal id = number(a[0], QStringLiteral("GetDepotName 的参数"));
        if (!e.data().depotName)
            return QString();
        return e.data().depotName(static_cast<int>(id.raw() / Decimal::kScale));
    }

    static QVariant formatFloat(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 2, 2);
        // The pattern comes first and the value second, as in FormatFloat('0.00', x).
        return formatDecimalPattern(number(a[1], QStringLiteral("FormatFloat 的参数")), plainText(a[0]));
    }

    static QVariant formatDateTime(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 2, 2);
        QDateTime dt;
        // A plain date is taken at midnight. Anything toDateTime cannot read, null included, gives
        // empty text instead of an error.
        if (a[1].metaType().id() == QMetaType::QDate)
            dt = QDateTime(a[1].toDate(), QTime(0, 0));
        else
            dt = a[1].toDateTime();
        if (!dt.isValid())
            return QString();
        return formatDatePattern(dt, plainText(a[0]));
    }

    static QVariant round(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 1, 2);
        // Places default to 0 and are clamped to 0..4, so Round(x, 7) rounds to 4 places and
        // Round(x, -1) to whole numbers.
        const int places =
            n.args.size() > 1
                ? static_cast<int>(number(a[1], QStringLiteral("Round 的位数")).raw() / Decimal::kScale)
                : 0;
        return dec(number(a[0], QStringLiteral("Round 的参数")).rounded(std::clamp(places, 0, 4)));
    }

    static QVariant abs(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 1, 1);
        return dec(number(a[0], QStringLiteral("Abs 的参数")).abs());
    }

    static QVariant trim(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 1, 1);
        return plainText(a[0]).trimmed();
    }

    static QVariant length(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 1, 1);
        // Counts the characters of the text plainText makes of the value.
        return static_cast<int>(plainText(a[0]).size());
    }

    static QVariant copy(Impl& e, const Node& n, const Args& a)
    {
        e.arity(n, 3, 3);
        // Start counts from 1: Copy('ABCDEF', 2, 3) reads 'BCD'. A start below 1 or a negative
        // length gives empty text, and a length past the end stops at the end.
        const auto start = number(a[1], QStringLiteral("Copy 的位置")).raw() / Decimal::kScale;
        const auto len = number(a[2], QStringLiteral("Copy 的长度")).raw() / Decimal::kScale;
        if (start < 1 || len < 0)
            return QString();
        return plainText(a[0]).mid(start - 1, len);
    }

    static QVariant date(Impl& e, const Node& n, const Args&)
    {
        e.arity(n, 0, 0);
        return QDate::currentDate();
    }

    static QVariant now(Impl& e, const Node& n, const Args&)
    {
        e.arity(n, 0, 0);
        return QDateTime::currentDateTime();
    }

    // The designated initializer leaves the other pointer null, which is how call tells a lazy
    // entry from an eager one.
    static Function lazy(QVariant (*f)(Impl&, const Node&))
    {
        return Function{.lazy = f};
    }

    static Function eager(QVariant (*f)(Impl&, const Node&, const Args&))
    {
        return Function{.eager = f};
    }
};

const ExpressionEvaluator::Impl::Function* ExpressionEvaluator::Impl::function(const QString& lowerName)
{
    using B = Builtins;
    // Built once. Keys must be lower case because call lower-cases the name before the lookup. The
    // entry date serves Date() with parentheses; a bare Date is answered by builtin.
    static const QHash<QString, Function> functions = {
        {QStringLiteral("sum"), B::lazy(B::sum)},
        {QStringLiteral("pagesum"), B::lazy(B::pageSum)},
        {QStringLiteral("count"), B::lazy(B::count)},
        {QStringLiteral("avg"), B::lazy(B::avg)},
        {QStringLiteral("max"), B::lazy(B::max)},
        {QStringLiteral("min"), B::lazy(B::min)},
        {QStringLiteral("iif"), B::lazy(B::iif)},
        {QStringLiteral("smalltobig"), B::eager(B::smallToBig)},
        {QStringLiteral("getdepotname"), B::eager(B::getDepotName)},
        {QStringLiteral("formatfloat"), B::eager(B::formatFloat)},
        {QStringLiteral("formatdatetime"), B::eager(B::formatDateTime)},
        {QStringLiteral("round"), B::eager(B::round)},
        {QStringLiteral("abs"), B::eager(B::abs)},
        {QStringLiteral("trim"), B::eager(B::trim)},
        {QStringLiteral("length"), B::eager(B::length)},
        {QStringLiteral("copy"), B::eager(B::copy)},
        {QStringLiteral("date"), B::eager(B::date)},
        {QStringLiteral("now"), B::eager(B::now)},
    };
    const auto it = functions.constFind(lowerName);
    return it == functions.cend() ? nullptr : &it.value();
}

} // namespace hemu::printing
