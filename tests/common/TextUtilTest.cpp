#include "common/TextUtil.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

using namespace hemu;

TEST(MoneyToChinese, EveryDigitWithItsUnit)
{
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
    const std::pair<const char*, const char*> cases[] = {
        {"办公用品", "BGYP"},
        {"销售送货单", "XSSHD"},
        {"A4纸", "A4Z"},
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
    EXPECT_EQ(PinYinInitials(QString(300, QChar(0x4E2D))), QString(255, QLatin1Char('Z'))); // 中
}
