#pragma once

#include <QString>

#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// The short lookup lists of ZLTYPE (units, colours, brands …), one list per TYPE number.
namespace typelist {

/// Caption of the list window of a TYPE ("商品颜色管理" …), empty for an unknown number.
QString caption(int type);

/// Rows ID, TYPENAME, TYPE of one list in ID order.
fb::ResultSet load(fb::Connection& connection, int type);
/// Adds a name (trimmed) to a list; returns the new ID. Throws fb::DbError.
int insert(fb::Connection& connection, int type, const QString& name);
/// Changes a name (trimmed). Throws fb::DbError.
void rename(fb::Connection& connection, int id, const QString& name);
/// Deletes one row. Throws fb::DbError.
void remove(fb::Connection& connection, int id);

} // namespace typelist
} // namespace hemu::core
