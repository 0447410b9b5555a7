/*
 * Builds the item lists of the month and year quick-range combos and turns a chosen item into a
 * pair of first and last days. quickRange matches the item against the same literals the list
 * functions return, so the lists and the comparisons must change together. monthOf gives the
 * bounds for the month-based items. Any item that matches nothing gives a default pair of invalid
 * dates.
 */
#include "core/reports/QuickRanges.h"

namespace hemu::reports {

QStringList monthRangeItems()
{
    return {QStringLiteral("本月"),   QStringLiteral("上月"),  QStringLiteral("下月"),
            QStringLiteral("近2月"),  QStringLiteral("近6月"), QStringLiteral("今年"),
            QStringLiteral("上半年"), QStringLiteral("下半年")};
}

QStringList yearRangeItems()
{
    QStringList items{QStringLiteral("今年"), QStringLiteral("去年")};
    // n runs from 2 to 10, giving nine items, the same range that quickRange accepts further down.
    for (int n = 2; n <= 10; ++n)
        items << QStringLiteral("近%1年").arg(n);
    return items;
}

DateRange monthOf(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    // Going one month forward and one day back gives the last day whatever the month's length:
    // February 2024 gives 2024-03-01, minus one day is 2024-02-29.
    return {first, first.addMonths(1).addDays(-1)};
}

DateRange quickRange(const QString& item, const QDate& today, const QDate& currentEnd)
{
    const int y = today.year();
    // An invalid currentEnd falls back to today, so the first step is taken from today's month.
    const QDate end = currentEnd.isValid() ? currentEnd : today;
    if (item == QStringLiteral("本月"))
        return monthOf(today);
    if (item == QStringLiteral("上月"))
        return monthOf(QDate(end.year(), end.month(), 1).addMonths(-1));
    if (item == QStringLiteral("下月"))
        return monthOf(QDate(end.year(), end.month(), 1).addMonths(1));
    if (item == QStringLiteral("近2月"))
        return {QDate(y, today.month(), 1).addMonths(-1), monthOf(today).second};
    if (item == QStringLiteral("近6月"))
        return {QDate(y, today.month(), 1).addMonths(-5), monthOf(today).second};
    if (item == QStringLiteral("今年"))
        return {QDate(y, 1, 1), QDate(y, 12, 31)};
    if (item == QStringLiteral("上半年"))
        return {QDate(y, 1, 1), QDate(y, 6, 30)};
    if (item == QStringLiteral("下半年"))
        return {QDate(y, 7, 1), QDate(y, 12, 31)};
    if (item == QStringLiteral("去年"))
        return {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)};
    if (item.startsWith(QStringLiteral("近")) && item.endsWith(QStringLiteral("年"))) {
        bool ok = false;
        // Takes the text between the first and last characters: "近5年" gives 5, so the range is
        // January 1 of y-4 to December 31 of y.
        const int n = item.mid(1, item.size() - 2).toInt(&ok);
        if (ok && n >= 2 && n <= 10)
            return {QDate(y - (n - 1), 1, 1), QDate(y, 12, 31)};
    }
    return {};
}

} // namespace hemu::reports
