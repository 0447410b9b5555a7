#pragma once

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include <QString>

#include "core/masterdata/MasterRecord.h"

namespace hemu::fb {
class Connection;
class Transaction;
} // namespace hemu::fb

namespace hemu {
class Dm;
}

namespace hemu::core {

/// A column that holds the key of a master record (a code or a name). Both names come from
/// fixed tables in code, since they are spliced into the statements.
struct KeyColumn
{
    const char* table;
    const char* column;
};

/// True when `key` stands in any of the columns, walked in order.
bool keyInUse(fb::Transaction& tx, std::span<const KeyColumn> uses, const QString& key);

/// Changes a record's key from `oldKey` to the trimmed `newKey` in every use and then in the
/// master column itself, all in one transaction. Blank when the new key is blank, Exists when
/// the master table holds it already, NotFound (nothing changed) when no record had the old
/// key. Throws DbError.
RenameResult renameKey(fb::Connection& connection, KeyColumn master, std::span<const KeyColumn> uses,
                       const QString& oldKey, const QString& newKey);

/// Writes a new record in its own transaction through `write`, which gets the code to store.
/// With autoCode the code comes from `nextCode` (given the code refused before, or empty),
/// and when another client stored the same code meanwhile the write is tried again with the
/// next one, `attempts` times at most; otherwise the typed code is stored as it is (trimmed).
/// Returns the code written; throws DbError.
QString insertWithCode(fb::Connection& connection, bool autoCode, const QString& typedCode, int attempts,
                       const std::function<QString(const QString& previous)>& nextCode,
                       const std::function<void(fb::Transaction& tx, const QString& code)>& write);

/// Writes IMCODE = the pinyin initials of the name for each (key, name), in one transaction,
/// each cut to the column's width.
void writeImCodes(Dm& dm, KeyColumn key, const std::vector<std::pair<QString, QString>>& keyAndName);

} // namespace hemu::core
