/*
 * Exercises the fixed-point Decimal type, which holds a value as a signed 64-bit count of
 * ten-thousandths, so "12" has raw 120000. Parsing, formatting, arithmetic and rounding round
 * halves away from zero, at the fourth place or at the requested place. Any operation whose result
 * would leave the 64-bit range throws DecimalOverflow instead of wrapping, and parse refuses text
 * past that range. The local helper d builds operands from text, so each case reads as plain
 * numbers.
 */
#include "common/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "QtPrinters.h"

using hemu::Decimal;

namespace {

// Records a test failure for unparsable text but still returns a zero Decimal, so the calling
// assertion still runs and reports its own mismatch.
Decimal d(const char* text)
{
    const auto v = Decimal::parse(QLatin1String(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Decimal());
}

} // namespace

TEST(Decimal, Parse)
{
    // Raw is the value times 10000. "1.23456" gives 12345.6, which rounds to 12346, and "0.00004"
    // gives 0.4, which rounds to 0. The last case, 922337203685477 × 10000, is the largest
    // whole-unit value that still fits.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"12", 120000},     {"-3.5", -35000},     {"1,234.5678", 12345678},
        {"0.00005", 1},     {"-0.00005", -1},     {"0.00004", 0},
        {"+7", 70000},      {" 2.5 ", 25000},     {".5", 5000},
        {"1.23456", 12346}, {"-1.23455", -12346}, {"922337203685477", 922337203685477 * 10000},
    };
    for (const auto& [text, raw] : cases)
        EXPECT_EQ(d(text).raw(), raw) << text;
    // A leading ￥ sign before the number is accepted.
    EXPECT_EQ(Decimal::parse(QStringLiteral("￥12.30"))->raw(), 123000);
    // "9223372036854775807" would need a raw count far past INT64_MAX once scaled by 10000, so it
    // is refused rather than wrapped.
    for (const char* bad : {"", "abc", "1.2.3", "-", "1e5", "12a", "9223372036854775807"})
        EXPECT_FALSE(Decimal::parse(QLatin1String(bad)).has_value()) << bad;
    EXPECT_TRUE(Decimal::fromString(QStringLiteral("x")).isZero());
}

TEST(Decimal, FormatAndRoundHalfAwayFromZero)
{
    EXPECT_EQ(d("-12.34").toString(), QStringLiteral("-12.3400"));
    EXPECT_EQ(d("12.5").toPlainString(), QStringLiteral("12.5"));
    EXPECT_EQ(d("-0.0001").toPlainString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(d("100").toPlainString(), QStringLiteral("100"));
    // toString clamps places to 0..4, so 9 prints four places and -1 prints none. "-0.004" at two
    // places rounds to zero and loses its sign.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"2.5", 0, "3"},       {"-2.5", 0, "-3"},     {"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"},
        {"1.0049", 2, "1.00"}, {"-0.004", 2, "0.00"}, {"0.125", 2, "0.13"}, {"9.99999", 4, "10.0000"},
        {"3", 9, "3.0000"},    {"3.14159", -1, "3"},
    };
    for (const auto& [text, places, expected] : cases)
        EXPECT_EQ(d(text).toString(places), QLatin1String(expected)) << text << " " << places;
    EXPECT_EQ(d("-2.5").rounded(0), d("-3"));
    EXPECT_EQ(d("2.45").rounded(1), d("2.5"));
}

TEST(Decimal, MultiplyAndDivide)
{
    // Raw counts are multiplied, then divided by 10000 with rounding: 1 × 5000 = 5000, and 5000 /
    // 10000 = 0.5 rounds to raw 1.
    EXPECT_EQ(d("1.5") * d("2"), d("3"));
    EXPECT_EQ(d("0.0001") * d("0.5"), d("0.0001")); // 0.00005 rounds away from zero
    EXPECT_EQ(d("-0.0001") * d("0.5"), d("-0.0001"));
    EXPECT_EQ(d("0.0001") * d("0.4"), d("0"));
    // The case after this one multiplies raws 999999999999 and 100000000, about 1e20. That is past
    // 64 bits until the division by 10000 brings it back to 9999999999990000.
    EXPECT_EQ(d("-3.3333") * d("3"), d("-9.9999"));
    // Products larger than 64 bits of raw units before scaling stay exact.
    EXPECT_EQ(d("99999999.9999") * d("10000"), d("999999999999"));
    // Raws 125000 × -80800 = -10100000000; divided by 10000 that is -1010000, exactly -101.
    EXPECT_EQ(d("12.5") * d("-8.08"), d("-101"));

    // Division rounds the fourth place half away from zero in either sign: 20 / 3 = 6.66666…
    // becomes 6.6667, and 0.0001 / 2 = 0.00005 becomes 0.0001. Dividing by zero yields zero rather
    // than throwing.
    EXPECT_EQ(d("10") / d("3"), d("3.3333"));
    EXPECT_EQ(d("20") / d("3"), d("6.6667"));
    EXPECT_EQ(d("-20") / d("3"), d("-6.6667"));
    EXPECT_EQ(d("20") / d("-3"), d("-6.6667"));
    EXPECT_EQ(d("-1") / d("-8"), d("0.125"));
    EXPECT_EQ(d("0.0001") / d("2"), d("0.0001"));
    EXPECT_EQ(d("5") / d("0"), d("0"));
    EXPECT_EQ(d("1") + d("-1.5"), d("-0.5"));
    EXPECT_LT(d("-1"), d("0.0001"));
}

TEST(Decimal, TextThatIsNoNumberOrPastTheRangeIsRefused)
{
    for (const char* text : {"1..5", "-", "+", ".", "1.2.3", "12a", "--1", "1e5", "922337203685477.5808",
                             "9223372036854775807", "-922337203685477.5809"})
        EXPECT_FALSE(Decimal::parse(QLatin1String(text)).has_value()) << text;
    EXPECT_EQ(Decimal::parse(QStringLiteral("922337203685477.5807"))->raw(), INT64_MAX);
    EXPECT_EQ(Decimal::parse(QStringLiteral("-922337203685477.5807"))->raw(), -INT64_MAX);
}

TEST(Decimal, ArithmeticPastTheRangeThrowsInsteadOfWrapping)
{
    // fromRaw takes the raw count directly, so max is 922337203685477.5807 and min lies one raw
    // unit below -max.
    const Decimal max = Decimal::fromRaw(INT64_MAX);
    const Decimal min = Decimal::fromRaw(INT64_MIN);
    const Decimal big = d("1000000000000");
    const Decimal tiny = d("0.0001");
    EXPECT_THROW(max + tiny, hemu::DecimalOverflow);
    EXPECT_THROW(min - tiny, hemu::DecimalOverflow);
    EXPECT_THROW(-min, hemu::DecimalOverflow);
    EXPECT_THROW(min.abs(), hemu::DecimalOverflow);
    // big * big is 1e24 and big / tiny is 1e16, both past the largest value of about 9.22e14.
    // Rounding max to whole units would give 922337203685478, also past it. fromInt(INT64_MAX /
    // 1000) overflows when scaled by 10000.
    EXPECT_THROW(big * big, hemu::DecimalOverflow);
    EXPECT_THROW(big / tiny, hemu::DecimalOverflow);
    EXPECT_THROW(max.rounded(0), hemu::DecimalOverflow);
    EXPECT_THROW(Decimal::fromInt(INT64_MAX / 1000), hemu::DecimalOverflow);
    EXPECT_THROW(Decimal::fromDouble(1e300), hemu::DecimalOverflow);
    EXPECT_THROW(Decimal::fromDouble(std::nan("")), hemu::DecimalOverflow);
    Decimal sum = max;
    EXPECT_THROW(sum += tiny, hemu::DecimalOverflow);
    EXPECT_EQ(sum, max); // a refused step leaves the value as it was

    // Right up to the edge the results are exact.
    EXPECT_EQ(max - tiny + tiny, max);
    // 1e12 × 922.3372 is raw 9223372000000000000, just under INT64_MAX, so it is allowed.
    EXPECT_EQ((big * d("922.3372")).toPlainString(), QStringLiteral("922337200000000"));
    EXPECT_EQ(Decimal::fromDouble(-12.03125).toPlainString(), QStringLiteral("-12.0313")); // exact in binary
}
