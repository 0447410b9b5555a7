#pragma once

#include <QString>
#include <QVariant>

#include "common/Decimal.h"
#include "core/printing/ReportData.h"

namespace hemu::printing {

/// Whether the value holds a hemu::Decimal.
bool isDecimal(const QVariant& v);
/// A number read from any value: Decimal, integers, doubles and numeric text; false otherwise.
bool toDecimal(const QVariant& v, Decimal* out);

/// Places of a named format ("money", "price", "count", also "MoneySet" …), -1 when the
/// text is not one of those names.
int namedFormatPlaces(const QString& format, const NumberFormats& formats);

/// Text of a value as printed. Numbers follow the format (a named one, a pattern such as
/// "0.00", "#,##0.00", "0.##", "￥#,##0.00", or none: the stored value without trailing
/// zeros); dates print "yyyy-MM-dd", date-times "yyyy-MM-dd hh:mm:ss", booleans "是"/"否",
/// null an empty text.
QString formatValue(const QVariant& v, const QString& format, const NumberFormats& formats);

/// Delphi-style float pattern ("#,##0.00") applied to a decimal.
QString formatDecimalPattern(Decimal d, const QString& pattern);
/// Delphi-style date pattern (yyyy, mm month, dd, hh, nn minutes, ss) applied to a date-time.
QString formatDatePattern(const QDateTime& dt, const QString& pattern);

} // namespace hemu::printing
