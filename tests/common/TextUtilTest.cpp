/*
 * Tests the text helpers: amounts written as Chinese capital numerals, pinyin initials of names,
 * splitting at a separator, cutting SQL at its WHERE, fixed-format dates and times, number
 * formatting from format strings, and scaled integers turned into Decimal. Amounts round halves
 * away from zero like Decimal. Dates and numbers print the same whatever the default locale.
 */
#include "common/TextUtil.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

using namespace hemu;

TEST(MoneyToChinese, EveryDigitWithItsUnit)
{
    // Each digit is written with its unit even when it is zero. The amount is first rounded to two
    // places, so 0.996 becomes one yuan and -0.004 loses its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"123.45", "壹佰贰拾叁元肆角伍分"},
        {"1005.6", "壹仟零佰零拾伍元陆角零分"},
        {"0", "零元零角零分"},
        {"-12.3", "负壹拾贰元叁角零分"},
        {"0.996", "壹元零角零分"},
        {"100000000", "壹亿零仟零佰零拾零万零仟零佰零拾零元零角零分"},
        {"0.005", "零元零角壹分"},  // halves away from zero
        {"-0.004", "零元零角零分"}, // rounds to zero: no sign
        {"-0.005", "负零元零角壹分"},
        {"987654321012.34", "玖仟捌佰柒拾陆亿伍仟肆佰叁拾贰万壹仟零佰壹拾贰元叁角肆分"},
        {"123456789012345", "壹仟贰仟叁仟肆仟伍佰陆拾柒亿捌仟玖佰零拾壹万贰仟叁佰肆拾伍元零角零分"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(MoneyToChinese(Decimal::fromString(QLatin1String(amount))), QString::fromUtf8(text))
            << amount;
}

TEST(PinYinInitials, Examples)
{
    // ASCII letters are upper-cased and digits kept. Full-width letters and digits become
    // half-width with their case kept. Other signs and characters with no GBK form are dropped,
    // and a GBK sign with no reading gives "?".
    const std::pair<const char*, const char*> cases[] = {
        {"办公用品", "BGYP"},
        {"销售送货单", "XSSHD"},
        {"A4纸", "A4Z"},
        {"长沙厦门曾氏", "CSXMZS"}, // several readings: the usual one
        {"鑫淼犇", "XMB"},          // characters outside the common block
        {"〇", "L"},
        {"abc-12 x", "ABC12X"},    // single-byte signs dropped, letters upper-cased
        {"ＡＢｃ１２", "ABc12"},   // full-width: half-width, case kept
        {"（＋）", ""},            // other full-width signs dropped
        {"αΒγΘω", "ABGTHO"},       // Greek letters
        {"①⑵⒊ⅰⅫ㈣⑩", "123112410"}, // numbered symbols
        {"ⅻ", ""},                 // no GBK form: dropped
        {"、", "?"},               // a double-byte sign without a reading
        {"😀x", "X"},               // no GBK form at all: dropped
        {"", ""},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(PinYinInitials(QString::fromUtf8(text)), QString::fromUtf8(code)) << text;
}

TEST(PinYinInitials, CutTo255)
{
    // 300 copies of one character give 300 initials, cut to the first 255.
    EXPECT_EQ(PinYinInitials(QString(300, QChar(0x4E2D))), QString(255, QLatin1Char('Z'))); // 中
}

TEST(TextUtil, BeforeAndAfter)
{
    // Both functions split at the first occurrence of the separator. A missing separator gives an
    // empty result either way, and a separator at the start gives an empty TextBefore.
    EXPECT_EQ(TextAfter(QStringLiteral("abc=def"), QStringLiteral("=")), QStringLiteral("def"));
    EXPECT_EQ(TextAfter(QStringLiteral("a=b=c"), QStringLiteral("=")), QStringLiteral("b=c"));
    EXPECT_EQ(TextAfter(QStringLiteral("abc"), QStringLiteral("=")), QString());
    EXPECT_EQ(TextBefore(QStringLiteral("K00001)北京公司"), QStringLiteral(")")), QStringLiteral("K00001"));
    EXPECT_EQ(TextAfter(QStringLiteral("K00001)北京公司"), QStringLiteral(")")), QStringLiteral("北京公司"));
    EXPECT_EQ(TextBefore(QStringLiteral("北京公司"), QStringLiteral(")")), QString());
    EXPECT_EQ(TextBefore(QStringLiteral("a--b"), QStringLiteral("--")), QStringLiteral("a"));
    EXPECT_EQ(TextBefore(QStringLiteral(")x"), QStringLiteral(")")), QString());
}

TEST(TextUtil, SqlBeforeWhere)
{
    // The text before the first where, in any case, is returned upper-cased with its trailing
    // space. Without a where the text comes back unchanged.
    EXPECT_EQ(SqlBeforeWhere(QStringLiteral("select * from t where a=1")),
              QStringLiteral("SELECT * FROM T "));
    EXPECT_EQ(SqlBeforeWhere(QStringLiteral("select a from t Where b=1 where c=2")),
              QStringLiteral("SELECT A FROM T "));
    EXPECT_EQ(SqlBeforeWhere(QStringLiteral("select a from t order by a")),
              QStringLiteral("select a from t order by a"));
}

TEST(TextUtil, Dates)
{
    // IsValidDate takes year-month-day with hyphens, a four-digit year and a one- or two-digit
    // month and day, ignoring surrounding spaces. Any other separator, trailing text or impossible
    // day fails.
    const std::pair<const char*, bool> cases[] = {
        {"2024-02-29", true},   {" 2024-02-29 ", true}, {"2024-2-9", true},    {"2023-02-29", false},
        {"2024/02/29", false},  {"24-02-29", false},    {"2024-13-01", false}, {"", false},
        {"2024-02-29x", false}, {"abcd-ef-gh", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsValidDate(QLatin1String(text)), valid) << text;
    EXPECT_EQ(parseDate(QStringLiteral("2024-2-9")), QDate(2024, 2, 9));

    // LastDayOfMonth gives the last day of the given date's month, leap years included.
    EXPECT_EQ(LastDayOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonth(QDate(2023, 2, 1)), QDate(2023, 2, 28));
    EXPECT_EQ(LastDayOfMonth(QDate(2023, 12, 31)), QDate(2023, 12, 31));
    EXPECT_EQ(LastDayOfMonth(QDate(2023, 4, 15)), QDate(2023, 4, 30));

    EXPECT_EQ(dateText(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(timeText(QTime(7, 8, 9)), QStringLiteral("07:08:09"));
    EXPECT_EQ(timeText(QTime(19, 0, 0)), QStringLiteral("19:00:00"));
    EXPECT_EQ(dateTimeText(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 1))),
              QStringLiteral("2024-03-05 23:59:01"));
    // An invalid date prints as empty text, and nowText is a date and time in 19 characters.
    EXPECT_EQ(dateText(QDate()), QString());
    const QString now = nowText();
    EXPECT_EQ(now.size(), 19);
    EXPECT_TRUE(IsValidDate(now.left(10))) << now.toStdString();
}

TEST(TextUtil, DatesIgnoreTheLocale)
{
    // The default locale is changed for the whole process, so it is saved first and restored at
    // the end for later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(dateText(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    EXPECT_EQ(timeText(QTime(17, 8, 9)), QStringLiteral("17:08:09"));
    EXPECT_EQ(formatNumber(Decimal::fromString(QStringLiteral("1234.5")), QStringLiteral("#,##0.00")),
              QStringLiteral("1,234.50"));
    QLocale::setDefault(saved);
}

TEST(TextUtil, FormatNumber)
{
    // The places come from the zeros after the point, capped at 4, with halves rounded away from
    // zero. "#," asks for thousands grouping, and an empty format prints the value plainly.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"12.5", "0.", "13"},          {"-12.5", "0.", "-13"},
        {"12.345", "0.00", "12.35"},   {"-12.345", "0.00", "-12.35"},
        {"3", "0.00", "3.00"},         {"0.0001", "0.0000", "0.0001"},
        {"-0.004", "0.00", "0.00"},    {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"-1234", "#,##0", "-1,234"},  {"999", "#,##0.0", "999.0"},
        {"2.5", "0.000000", "2.5000"}, {"7", "", "7"},
    };
    for (const auto& [value, format, text] : cases)
        EXPECT_EQ(formatNumber(Decimal::fromString(QLatin1String(value)), QLatin1String(format)),
                  QLatin1String(text))
            << value << " " << format;
    // The overload that takes a count of places rounds the same way: 1.005 to two places gives
    // 1.01.
    EXPECT_EQ(formatNumber(Decimal::fromString(QStringLiteral("1.005")), 2), QStringLiteral("1.01"));
}

TEST(TextUtil, BcdToMoney)
{
    EXPECT_EQ(BcdToMoney(Decimal::fromString(QStringLiteral("-12.3456"))),
              Decimal::fromString(QStringLiteral("-12.3456")));
    // The result is value × 10^scale rounded to four places. 123456789 at -6 is 123.456789, giving
    // 123.4568. -123455 at -5 is -1.23455, giving -1.2346. 5 at 2 is 500.
    const std::tuple<std::int64_t, int, const char*> cases[] = {
        {123456, -4, "12.3456"},     {-1235, -2, "-12.35"},    {12, 0, "12"},
        {123456789, -6, "123.4568"}, {-123455, -5, "-1.2346"}, {5, 2, "500"},
    };
    for (const auto& [value, scale, text] : cases)
        EXPECT_EQ(BcdToMoney(value, scale), Decimal::fromString(QLatin1String(text)))
            << value << " " << scale;
    // A result past Decimal's range gives no value, while one far below its smallest step gives
    // zero.
    EXPECT_FALSE(BcdToMoney(INT64_MAX, 0).has_value());
    EXPECT_EQ(BcdToMoney(1, -30), Decimal());
}

TEST(TextUtil, Version)
{
    // The version text has four dot-separated parts and starts with major.minor. A file with no
    // version information gives empty text.
    EXPECT_EQ(versionText().count(QLatin1Char('.')), 3);
    EXPECT_TRUE(versionText().startsWith(versionMajorMinor() + QLatin1Char('.')));
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/etc/hostname")), QString());
}
