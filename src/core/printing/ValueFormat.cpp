/*
 * Turns report values into printed text: toDecimal brings every numeric kind to a Decimal, and
 * formatValue picks how each value type prints. Named formats map to the place counts in
 * NumberFormats, any other format text is a Delphi-style number or date pattern, and text values
 * pass through unchanged. Decimal places are capped at 4 on every formatted path.
 */
#include "core/printing/ValueFormat.h"

#include <algorithm>

#include <QDateTime>

namespace hemu::printing {

bool isDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

bool toDecimal(const QVariant& v, Decimal* out)
{
    // When this returns false, *out is left unchanged.
    if (!v.isValid())
        return false;
    if (isDecimal(v)) {
        *out = v.value<Decimal>();
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *out = Decimal::fromInt(v.toLongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        *out = Decimal::fromDouble(v.toDouble());
        return true;
    case QMetaType::QString: {
        // Numeric text is trimmed before parsing. formatValue returns strings before reaching
        // this, so this branch serves other callers.
        const auto d = Decimal::parse(v.toString().trimmed());
        if (!d)
            return false;
        *out = *d;
        return true;
    }
    default:
        return false;
    }
}

int namedFormatPlaces(const QString& format, const NumberFormats& formats)
{
    // Matching is trimmed and case-insensitive, so " MoneySet " gives moneyPlaces. -1 tells
    // formatValue to treat the text as a pattern.
    const QString f = format.trimmed().toLower();
    if (f == QLatin1String("money") || f == QLatin1String("moneyset"))
        return formats.moneyPlaces;
    if (f == QLatin1String("price") || f == QLatin1String("priceset"))
        return formats.pricePlaces;
    if (f == QLatin1String("count") || f == QLatin1String("countset"))
        return formats.countPlaces;
    if (f == QLatin1String("int") || f == QLatin1String("integer"))
        return 0;
    return -1;
}

QString formatDecimalPattern(Decimal d, const QString& pattern)
{
    const auto isPat = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
               c == QLatin1Char('.');
    };
    // Characters outside "#0,." before and after the digit body are kept as prefix and suffix. In
    // "￥#,##0.00" the prefix is "￥" and the body is "#,##0.00".
    qsizetype first = 0;
    while (first < pattern.size() && !isPat(pattern[first]))
        ++first;
    qsizetype last = pattern.size() - 1;
    while (last >= first && !isPat(pattern[last]))
        --last;
    if (first > last) // no digits in the pattern: Delphi prints the pattern itself
        return pattern;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const bool group = body.contains(QLatin1Char(','));
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    int minPlaces = 0;
    int optPlaces = 0;
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < body.size(); ++i) {
            if (body[i] == QLatin1Char('0'))
                ++minPlaces;
            else if (body[i] == QLatin1Char('#'))
                ++optPlaces;
        }
    }
    // "0.##" gives minPlaces 0 and optPlaces 2. "0.000000" is cut to 4 places.
    const int places = std::min(4, minPlaces + optPlaces);
    QString text = d.toString(places);
    if (optPlaces > 0 && text.contains(QLatin1Char('.'))) {
        const qsizetype p = text.indexOf(QLatin1Char('.'));
        qsizetype keep = text.size();
        // Optional trailing zeros go, but the required places stay. With "0.##", "3.10" becomes
        // "3.1", and "3.00" becomes "3." and then "3".
        while (keep > p + 1 + minPlaces && text[keep - 1] == QLatin1Char('0'))
            --keep;
        if (keep == p + 1)
            --keep; // drop a bare dot
        text.truncate(keep);
    }
    if (group) {
        // The sign is removed before grouping, so "-123" does not become "-,123".
        const bool neg = text.startsWith(QLatin1Char('-'));
        if (neg)
            text.remove(0, 1);
        qsizetype intEnd = text.indexOf(QLatin1Char('.'));
        if (intEnd < 0)
            intEnd = text.size();
        // Commas are inserted from the right so earlier positions stay valid. With "1234567" and
        // intEnd 7, inserts at 4 and then 1 give "1,234,567".
        for (qsizetype i = intEnd - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char(','));
        if (neg)
            text.prepend(QLatin1Char('-'));
    }
    return prefix + text + suffix;
}

QString formatDatePattern(const QDateTime& dt, const QString& pattern)
{
    // Delphi writes months as mm and minutes as nn; Qt wants MM and mm.
    QString qt = pattern;
    // The order matters: if "nn" became "mm" first, this line would then turn minutes into months.
    // For example, "yyyy-mm-dd hh:nn" becomes "yyyy-MM-dd hh:mm".
    qt.replace(QLatin1String("mm"), QLatin1String("MM"));
    qt.replace(QLatin1String("nn"), QLatin1String("mm"));
    return dt.toString(qt);
}

QString formatValue(const QVariant& v, const QString& format, const NumberFormats& formats)
{
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.metaType().id();
    if (id == QMetaType::QString)
        return v.toString();
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    if (id == QMetaType::QDate) {
        const QDate date = v.toDate();
        // A date takes the format only when it is not a named format and contains 'y'. "money" or
        // "dd/mm" fall back to yyyy-MM-dd.
        if (!format.isEmpty() && namedFormatPlaces(format, formats) < 0 && format.contains(QLatin1Char('y')))
            return formatDatePattern(QDateTime(date, QTime(0, 0)), format);
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (!format.isEmpty() && namedFormatPlaces(format, formats) < 0 && format.contains(QLatin1Char('y')))
            return formatDatePattern(dt, format);
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    if (id == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    Decimal d;
    if (toDecimal(v, &d)) {
        if (format.isEmpty())
            return isDecimal(v) ? d.toPlainString() : v.toString();
        const int places = namedFormatPlaces(format, formats);
        if (places >= 0)
            return d.toString(std::clamp(places, 0, 4));
        return formatDecimalPattern(d, format);
    }
    return v.toString();
}

} // namespace hemu::printing
