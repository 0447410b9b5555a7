#pragma once

#include <QString>

#include "common/Decimal.h"

namespace hemu {

/// An amount in Chinese capital numerals as printed on bills: rounded to fen, every digit
/// written with its unit and no zeros collapsed, e.g. 1005.6 → "壹仟零佰零拾伍元陆角零分".
/// A negative amount starts with "负" (not when it rounds to zero).
QString MoneyToChinese(Decimal amount);

} // namespace hemu
