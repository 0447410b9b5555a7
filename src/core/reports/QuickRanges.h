#pragma once

#include <utility>

#include <QDate>
#include <QStringList>

namespace hemu::reports {

/// A period: first and last day, both included.
using DateRange = std::pair<QDate, QDate>;

/// Items of the month combo (cbbMonth): 本月 上月 下月 近2月 近6月 今年 上半年 下半年.
QStringList monthRangeItems();
/// Items of the year combo (cbbYear): 今年 去年 近2年 … 近10年.
QStringList yearRangeItems();

/// The period an item of either combo stands for. `today` is the current date; `currentEnd`
/// is the end date shown now (上月 and 下月 step from its month, so choosing 上月 again goes
/// back further). An unknown item gives an invalid range.
DateRange quickRange(const QString& item, const QDate& today, const QDate& currentEnd);

/// First and last day of the month of a date.
DateRange monthOf(const QDate& date);

} // namespace hemu::reports
