/*
 * Implements Decimal's fixed-point arithmetic on a signed 64-bit count of ten-thousandths.
 * Multiplication, division and rounding widen to __int128, round half away from zero in divRound,
 * and narrow back through checked, which throws DecimalOverflow when the result leaves the 64-bit
 * range. parse turns user text into the raw count, and toString and toPlainString write it back
 * out.
 */
#include "common/Decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hemu {

DecimalOverflow::DecimalOverflow() : std::overflow_error("数值超出范围（最大 922337203685477.5807）") {}

namespace {

using i128 = __int128;

std::int64_t checked(i128 raw)
{
    if (raw > i128(INT64_MAX) || raw < i128(INT64_MIN))
        throw DecimalOverflow();
    return static_cast<std::int64_t>(raw);
}

/// Divides rounding half away from zero.
i128 divRound(i128 num, i128 den)
{
    if (den == 0)
        return 0;
    const bool negative = (num < 0) != (den < 0);
    i128 n = num < 0 ? -num : num;
    i128 d = den < 0 ? -den : den;
    i128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    return negative ? -q : q;
}

// Indexed as kPow10[4 - places] to get the raw unit of the last kept place.
constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000};

} // namespace

std::optional<Decimal> Decimal::parse(QString text)
{
    // Commas and yen signs are removed anywhere in the text, not only as grouping or prefix, so
    // "1,2,3" reads as 123.
    text = text.trimmed();
    text.remove(QLatin1Char(','));
    text.remove(QChar(0xFFE5)); // ￥
    text.remove(QChar(0x00A5)); // ¥
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    int pos = 0;
    // Only one leading sign is taken; a second sign fails the digit test below.
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        pos = 1;
    }
    i128 whole = 0;
    i128 frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    int roundDigit = -1;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('.')) {
            if (inFraction)
                return std::nullopt;
            inFraction = true;
            continue;
        }
        // isDigit also accepts non-ASCII digits such as full-width ones, so the upper bound limits
        // input to '0'..'9'.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        anyDigit = true;
        const int digit = c.unicode() - '0';
        if (!inFraction) {
            whole = whole * 10 + digit;
            // 922337203685477 is the whole part of INT64_MAX/10000; testing after each digit keeps
            // long digit runs from growing without bound.
            if (whole > i128(922337203685477))
                return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + digit;
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = digit;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Pads the fraction to four places, e.g. "3.5" gives frac 5000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 raw = whole * kScale + frac;
    // Rounding adds to the magnitude before the sign is applied, which makes it half away from
    // zero.
    if (roundDigit >= 5)
        ++raw;
    // A whole part at its cap plus a large fraction can still pass INT64_MAX; since raw is at most
    // INT64_MAX, negating it cannot overflow.
    if (raw > i128(INT64_MAX))
        return std::nullopt;
    return fromRaw(static_cast<std::int64_t>(negative ? -raw : raw));
}

Decimal Decimal::fromDouble(double v)
{
    // E.g. 1.23456 scales to 12345.6 and rounds to 12346, i.e. 1.2346.
    const double scaled = std::round(v * kScale);
    // 2^63 is the first double past the range; anything below it converts exactly.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        throw DecimalOverflow();
    return fromRaw(static_cast<std::int64_t>(scaled));
}

Decimal operator*(Decimal a, Decimal b)
{
    // |a·b| < 2^126, so the 128-bit product itself cannot overflow.
    return Decimal::fromRaw(checked(divRound(i128(a.m_raw) * b.m_raw, Decimal::kScale)));
}

Decimal operator/(Decimal a, Decimal b)
{
    // The dividend is scaled first so the quotient keeps four places, e.g. 1/3: 10000*10000/30000
    // = 3333.33, rounded to 3333 (0.3333).
    return Decimal::fromRaw(checked(divRound(i128(a.m_raw) * Decimal::kScale, b.m_raw)));
}

Decimal Decimal::rounded(int places) const
{
    places = std::clamp(places, 0, 4);
    // E.g. places 2 gives unit 100; raw 12345 (1.2345) becomes 123 units, i.e. 12300 = 1.23.
    // checked catches rounding up past the range.
    const std::int64_t unit = kPow10[4 - places];
    return fromRaw(checked(divRound(m_raw, unit) * unit));
}

QString Decimal::toString() const
{
    return toString(4);
}

QString Decimal::toString(int places) const
{
    places = std::clamp(places, 0, 4);
    const std::int64_t r = rounded(places).m_raw;
    // The magnitude is taken in unsigned arithmetic so INT64_MIN negates without overflow.
    const std::uint64_t a = r < 0 ? std::uint64_t(0) - std::uint64_t(r) : std::uint64_t(r);
    QString s = QString::number(a / kScale);
    if (places > 0) {
        // E.g. places 2, a=12300: frac = 2300/100 = 23, giving "1.23"; rightJustified pads 5 to
        // "05".
        const std::uint64_t frac = (a % kScale) / std::uint64_t(kPow10[4 - places]);
        s += QLatin1Char('.') + QString::number(frac).rightJustified(places, QLatin1Char('0'));
    }
    // The sign follows the rounded value, so -0.4 at zero places prints "0", not "-0".
    if (r < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Decimal::toPlainString() const
{
    QString s = toString(4);
    // toString(4) always contains a point, so chopping zeros never reaches the whole part:
    // "10.0000" becomes "10." and then "10".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace hemu
