/*
 * Checks quickRange, which maps a quick-period choice, today's date and the end of the range now
 * shown to a from/to date pair. An unknown choice gives an invalid from date.
 */
#include <gtest/gtest.h>

#include "core/reports/QuickRanges.h"

using hemu::reports::quickRange;

namespace {

// Parses yyyy-MM-dd. A malformed text gives an invalid QDate, so a typo in a case shows up as a
// failed comparison rather than a crash.
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TEST(QuickRanges, EachChoiceGivesItsPeriod)
{
    // Month steps count from the shown end, not from today: with the range ending 2026-02-28, the
    // month-back choice yields January, and with it ending 2026-12-31 the month-forward choice
    // yields January 2027. Multi-month and multi-year choices count the current period among
    // theirs, so six months on 2026-08-31 start on 2026-03-01.
    const struct
    {
        const char* today;
        const char* currentEnd;
        const char* item;
        const char* from;
        const char* to;
    } cases[] = {
        {"2026-03-15", "2026-03-31", "本月", "2026-03-01", "2026-03-31"},
        {"2024-02-10", "2024-02-29", "本月", "2024-02-01", "2024-02-29"}, // leap February
        {"2026-03-15", "2026-03-31", "上月", "2026-02-01", "2026-02-28"},
        {"2026-03-15", "2026-02-28", "上月", "2026-01-01", "2026-01-31"}, // chosen again: one more back
        {"2026-01-20", "2026-01-31", "上月", "2025-12-01", "2025-12-31"}, // January → December of last year
        {"2024-03-31", "2024-03-31", "上月", "2024-02-01", "2024-02-29"}, // month end into a leap February
        {"2026-03-15", "2026-12-31", "下月", "2027-01-01", "2027-01-31"}, // December → next January
        {"2026-01-20", "2026-01-31", "近2月", "2025-12-01", "2026-01-31"},
        {"2026-03-15", "2026-03-31", "近6月", "2025-10-01", "2026-03-31"},
        {"2026-08-31", "2026-08-31", "近6月", "2026-03-01", "2026-08-31"},
        {"2026-03-15", "2026-03-31", "今年", "2026-01-01", "2026-12-31"},
        {"2026-03-15", "2026-03-31", "上半年", "2026-01-01", "2026-06-30"},
        {"2026-03-15", "2026-03-31", "下半年", "2026-07-01", "2026-12-31"},
        {"2026-03-15", "2026-03-31", "去年", "2025-01-01", "2025-12-31"},
        {"2026-03-15", "2026-03-31", "近2年", "2025-01-01", "2026-12-31"},
        {"2026-03-15", "2026-03-31", "近6年", "2021-01-01", "2026-12-31"},
        {"2026-03-15", "2026-03-31", "近10年", "2017-01-01", "2026-12-31"},
    };
    for (const auto& c : cases) {
        const auto [from, to] = quickRange(QString::fromUtf8(c.item), d(c.today), d(c.currentEnd));
        EXPECT_EQ(from, d(c.from)) << c.item << " on " << c.today;
        EXPECT_EQ(to, d(c.to)) << c.item << " on " << c.today;
    }
    // An eleven-year count and an unknown name both yield an invalid from date.
    EXPECT_FALSE(quickRange(QStringLiteral("近11年"), d("2026-03-15"), d("2026-03-31")).first.isValid());
    EXPECT_FALSE(quickRange(QStringLiteral("明年"), d("2026-03-15"), d("2026-03-31")).first.isValid());
}
