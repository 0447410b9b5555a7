#pragma once

#include <cstdint>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "common/Decimal.h"
#include "common/MoneyToChinese.h"
#include "common/PinYinInitials.h"

namespace hemu {

// Fixed text forms of dates and times: the program never takes them from the system locale.

/// "yyyy-MM-dd", e.g. "2024-02-29"; empty for an invalid date.
QString dateText(const QDate& date);
/// "hh:mm:ss" (24 hours).
QString timeText(const QTime& time);
/// "yyyy-MM-dd hh:mm:ss".
QString dateTimeText(const QDateTime& when);
/// The current local date and time as "yyyy-MM-dd hh:mm:ss" (operation log, bill times).
QString nowText();
/// Reads a date typed as "yyyy-MM-dd" (month and day may have one digit), blanks around
/// ignored; an invalid QDate when the text is no such date.
QDate parseDate(const QString& text);

/// True when the trimmed text is a date in the program's format "yyyy-MM-dd".
bool IsValidDate(const QString& text);
/// The last day of the date's month (2024-02-10 → 2024-02-29).
QDate LastDayOfMonth(const QDate& date);

/// The part of text before the first occurrence of separator; empty when it does not occur.
/// Party texts "code)name" give their code with TextBefore(text, ")").
QString TextBefore(const QString& text, const QString& separator);
/// The part of text after the first occurrence of separator; empty when it does not occur.
QString TextAfter(const QString& text, const QString& separator);
/// The statement in upper case up to, not including, the first "WHERE" (any letter case);
/// the statement unchanged when it has none. "select * from t where a=1" → "SELECT * FROM T ".
QString SqlBeforeWhere(const QString& statement);

/// A database NUMERIC value as money of four places. The Decimal form is exact already;
/// the scaled form takes the engine's integer and scale (value × 10^scale) and rounds half
/// away from zero to four places, or gives nothing when the value does not fit.
inline Decimal BcdToMoney(Decimal value)
{
    return value;
}
std::optional<Decimal> BcdToMoney(std::int64_t value, int scale);

/// A number shown in one of the display formats PriceSet/CountSet/MoneySet: "0." no decimals,
/// "0.00" two, up to four, rounded half away from zero; a "," in the format groups thousands
/// ("#,##0.00" → "1,234.50"). Never depends on the system locale.
QString formatNumber(Decimal value, const QString& format);
/// The same with a number of places (0..4).
QString formatNumber(Decimal value, int places, bool groupThousands = false);

/// The program's version, e.g. "1.0.0.0" (four parts, like a file version).
QString versionText();
/// Major and minor version, e.g. "1.0".
QString versionMajorMinor();
/// The version text of a program file: this program's version for its own executable,
/// empty for any other file (there are no version resources to read on this platform).
QString GetFileVersionText(const QString& fileName);
/// Major and minor version of a program file, empty when it has none.
QString GetFileMajorMinor(const QString& fileName);

} // namespace hemu
