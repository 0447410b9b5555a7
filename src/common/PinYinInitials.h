#pragma once

#include <QString>

namespace hemu {

/// The mnemonic code of a name (IMCODE of goods, customers and employees): the upper-case
/// first letter of the pinyin reading of every Chinese character, digits and Latin letters
/// kept (upper-cased; full-width ones made half-width, keeping their case), Greek letters
/// transcribed, numbered symbols (①, ⑴, Ⅻ …) as their number, other signs dropped, and "?"
/// for a double-byte character without a reading. At most 255 characters.
/// "办公用品" → "BGYP", "A4纸" → "A4Z".
QString PinYinInitials(const QString& text);

} // namespace hemu
