/*
 * Walks the two-decimal text of the amount from its last digit leftward, pairing the n-th digit
 * with the n-th unit. For example, 12.30 gives "壹拾贰元叁角零分".
 */
#include "common/MoneyToChinese.h"

#include <algorithm>

namespace hemu {

QString MoneyToChinese(Decimal amount)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Units from fen (position −2) upwards; above the last one 仟 repeats.
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟");

    const Decimal rounded = amount.rounded(2);
    const QString text = rounded.abs().toString(2);
    QString result;
    int n = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.'))
            continue;
        // From the fifteenth digit on, every digit takes the last unit.
        const qsizetype unit = std::min<qsizetype>(n, units.size() - 1);
        result.prepend(units[unit]);
        result.prepend(digits[c.unicode() - '0']);
        ++n;
    }
    // The sign comes from the rounded value, so -0.001 prints without "负".
    if (rounded.isNegative())
        result.prepend(QStringLiteral("负"));
    return result;
}

} // namespace hemu
