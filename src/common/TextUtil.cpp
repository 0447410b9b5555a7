/*
 * Turns dates, times, numbers and version strings into fixed text forms, and reads dates back,
 * without the system locale. Explicit patterns format and parse dates. Scaled engine integers are
 * rescaled to four places with half-away-from-zero rounding. Display formats are reduced to a
 * count of places and a grouping flag. Version text comes from HEMU_VERSION and is reported only
 * for the program's own executable.
 */
#include "common/TextUtil.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#ifndef HEMU_VERSION
// Used when the build defines no version, so versionText always has a text to split.
#define HEMU_VERSION "0.0.0"
#endif

namespace hemu {

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QString dateTimeText(const QDateTime& when)
{
    return when.isValid() ? dateText(when.date()) + QLatin1Char(' ') + timeText(when.time()) : QString();
}

QString nowText()
{
    return dateTimeText(QDateTime::currentDateTime());
}

QDate parseDate(const QString& text)
{
    // The shape is checked before conversion: a four-digit year, a one- or two-digit month and
    // day, and ASCII digits only. So "2024-2-9" is accepted, while "24-02-09" and "2024-02-+9" are
    // not.
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].isEmpty() || parts[1].size() > 2 ||
        parts[2].isEmpty() || parts[2].size() > 2)
        return {};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        for (const QChar c : parts[i])
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        numbers[i] = parts[i].toInt();
    }
    return QDate(numbers[0], numbers[1], numbers[2]); // invalid when the day does not exist
}

bool IsValidDate(const QString& text)
{
    return parseDate(text).isValid();
}

QDate LastDayOfMonth(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QString TextBefore(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return {};
    const qsizetype pos = text.indexOf(separator);
    return pos < 0 ? QString() : text.left(pos);
}

QString TextAfter(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return {};
    const qsizetype pos = text.indexOf(separator);
    return pos < 0 ? QString() : text.mid(pos + separator.size());
}

QString SqlBeforeWhere(const QString& statement)
{
    const QString upper = statement.toUpper();
    const qsizetype pos = upper.indexOf(QLatin1String("WHERE"));
    return pos < 0 ? statement : upper.left(pos);
}

std::optional<Decimal> BcdToMoney(std::int64_t value, int scale)
{
    using i128 = __int128;
    // value × 10^scale as a count of 1/10000.
    const int shift = scale + 4;
    // A 128-bit value lets every step be compared with the int64 range before narrowing: value
    // 12345 with scale -2 gives shift 2 and raw 1234500, that is 123.45.
    i128 raw = value;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i) {
            raw *= 10;
            if (raw > INT64_MAX || raw < INT64_MIN)
                return std::nullopt;
        }
    } else {
        // A divisor of 10^20 or more would round every int64 to 0, so the default Decimal is
        // returned at once.
        if (shift < -19)
            return Decimal();
        i128 unit = 1;
        for (int i = 0; i < -shift; ++i)
            unit *= 10;
        const bool negative = raw < 0;
        i128 a = negative ? -raw : raw;
        i128 q = a / unit;
        // Rounds half away from zero on the magnitude. Value 12345 with scale -6 gives shift -2:
        // 12345 / 100 is 123 with remainder 45, under half, so the result is 123 (0.0123). A
        // remainder of 50 would round up.
        if ((a % unit) * 2 >= unit)
            ++q;
        raw = negative ? -q : q;
    }
    return Decimal::fromRaw(static_cast<std::int64_t>(raw));
}

QString formatNumber(Decimal value, int places, bool groupThousands)
{
    QString s = value.toString(places);
    if (!groupThousands)
        return s;
    const qsizetype start = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype end = s.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = s.size();
    // Commas go in from the right of the integer part. "-1234567.50" has start 1 and end 8, so
    // commas land at 5 and then 2, giving "-1,234,567.50"; the sign is never followed by a comma.
    for (qsizetype i = end - 3; i > start; i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

QString formatNumber(Decimal value, const QString& format)
{
    const QString f = format.trimmed();
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    int places = 0;
    // Both '0' and '#' after the dot count as places, so "#,##0.0#" asks for two.
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < f.size() && (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#'));
             ++i)
            ++places;
    const bool group = f.left(dot < 0 ? f.size() : dot).contains(QLatin1Char(','));
    return formatNumber(value, std::min(places, 4), group);
}

QString versionText()
{
    QStringList parts = QString::fromLatin1(HEMU_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString versionMajorMinor()
{
    return versionText().section(QLatin1Char('.'), 0, 1);
}

namespace {

bool isOwnExecutable(const QString& fileName)
{
    // applicationFilePath needs an application object, hence the first test. The paths are
    // compared in canonical form, so links and relative paths to the executable match, while a
    // file that does not exist gives an empty path that never matches.
    if (!QCoreApplication::instance() || fileName.isEmpty())
        return false;
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !own.isEmpty() && QFileInfo(fileName).canonicalFilePath() == own;
}

} // namespace

QString GetFileVersionText(const QString& fileName)
{
    return isOwnExecutable(fileName) ? versionText() : QString();
}

QString GetFileMajorMinor(const QString& fileName)
{
    return isOwnExecutable(fileName) ? versionMajorMinor() : QString();
}

} // namespace hemu
