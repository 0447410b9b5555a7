#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include <QMetaType>
#include <QString>

namespace hemu {

/// A result past the range of NUMERIC(18,4). Arithmetic refuses it instead of wrapping around.
class DecimalOverflow : public std::overflow_error
{
public:
    DecimalOverflow();
};

/// Exact decimal with four places, the NUMERIC(18,4) of every quantity, price and amount.
/// Stored as an integer count of 1/10000; products and quotients use 128-bit intermediates
/// and round half away from zero back to four places. Every operation that would leave the
/// range throws DecimalOverflow.
class Decimal
{
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(std::int64_t raw)
    {
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    static constexpr Decimal fromInt(std::int64_t v)
    {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(v, kScale, &raw))
            throw DecimalOverflow();
        return fromRaw(raw);
    }
    /// Parses "12", "-3.5", "1,234.5678", "￥12.30"; more than four places are rounded.
    static std::optional<Decimal> parse(QString text);
    /// Parses or yields zero for empty or unreadable text. Only for text the program wrote
    /// itself; typed or imported text goes through parse so a fault can be named.
    static Decimal fromString(const QString& text) { return parse(text).value_or(Decimal()); }
    /// Rounds a double half away from zero; only for values that came from outside (Excel cells).
    /// Throws DecimalOverflow for a value out of range or not finite.
    static Decimal fromDouble(double v);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / kScale; }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    /// Full four-place text without grouping, e.g. "-12.3400".
    QString toString() const;
    /// Text with the given number of places (0..4), rounded half away from zero.
    QString toString(int places) const;
    /// Shortest exact text: "12", "12.5", "-0.0001".
    QString toPlainString() const;

    /// Rounds to the given number of places (0..4), half away from zero.
    Decimal rounded(int places) const;
    constexpr Decimal abs() const { return m_raw < 0 ? -*this : *this; }

    friend constexpr Decimal operator+(Decimal a, Decimal b)
    {
        std::int64_t raw = 0;
        if (__builtin_add_overflow(a.m_raw, b.m_raw, &raw))
            throw DecimalOverflow();
        return fromRaw(raw);
    }
    friend constexpr Decimal operator-(Decimal a, Decimal b)
    {
        std::int64_t raw = 0;
        if (__builtin_sub_overflow(a.m_raw, b.m_raw, &raw))
            throw DecimalOverflow();
        return fromRaw(raw);
    }
    friend constexpr Decimal operator-(Decimal a) { return Decimal() - a; }
    friend Decimal operator*(Decimal a, Decimal b);
    /// Division by zero yields zero: callers test the divisor where that matters.
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }
    friend constexpr bool operator==(Decimal a, Decimal b) = default;
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace hemu

Q_DECLARE_METATYPE(hemu::Decimal)
