// Conversions and comparisons of the values an expression computes.

#include "core/printing/ExpressionNode.h"
#include "core/printing/ValueFormat.h"

namespace hemu::printing::expr {

void fail(const QString& message)
{
    throw Failure{message};
}

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

bool isText(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString;
}

// Null and invalid values become a default Decimal, true and false become 1 and 0, and blank text
// becomes a default Decimal. Any other text that toDecimal cannot read fails, with `what` naming
// the value.
Decimal number(const QVariant& v, const QString& what)
{
    if (!v.isValid() || v.isNull())
        return Decimal();
    if (v.metaType().id() == QMetaType::Bool)
        return Decimal::fromInt(v.toBool() ? 1 : 0);
    Decimal d;
    if (toDecimal(v, &d))
        return d;
    if (isText(v) && v.toString().trimmed().isEmpty())
        return Decimal();
    fail(QStringLiteral("%1“%2”不是数字").arg(what, v.toString()));
}

// Numbers are true when non-zero. Text is true unless it is blank, 'false' in any case, or exactly
// '0', so the text '0.0' is true.
bool truth(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    Decimal d;
    if (!isText(v) && toDecimal(v, &d))
        return !d.isZero();
    const QString s = v.toString().trimmed();
    return !s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
           s != QLatin1String("0");
}

QString plainText(const QVariant& v)
{
    return formatValue(v, QString(), NumberFormats{});
}

// When at least one side is a number and the other is a number or invalid, both compare as
// decimals, the invalid side counting as a default Decimal. Otherwise both compare as plainText
// with QString::compare. So 10 against '9' gives 10 > 9, while '10' against '9' sorts '10' first.
int compareValues(const QVariant& a, const QVariant& b)
{
    Decimal x;
    Decimal y;
    const bool an = !isText(a) && toDecimal(a, &x);
    const bool bn = !isText(b) && toDecimal(b, &y);
    if ((an || !a.isValid()) && (bn || !b.isValid()) && (an || bn)) {
        if (!an)
            x = Decimal();
        if (!bn)
            y = Decimal();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number against numeric text still compares as numbers (a text column holding codes).
    if ((an && isText(b) && toDecimal(b, &y)) || (bn && isText(a) && toDecimal(a, &x)))
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(plainText(a), plainText(b));
}

} // namespace hemu::printing::expr
