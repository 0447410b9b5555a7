#pragma once

#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// Stores a custom column caption in SYSFIELDINFO: the row of (table, field, flag) is
/// changed when it exists, else added. An empty flag matches rows of any flag, as the
/// column-settings dialog of master data does. One transaction; throws fb::DbError.
void saveFieldCaption(fb::Connection& connection, const QString& table, const QString& field,
                      const QString& caption, const QString& flag);

/// The SYSFIELDINFO flag of a window's captions ("SXCH" for frmSXCH …), empty for master data.
QString fieldFlagForWindow(const QString& windowName);
/// Windows whose column captions may never be renamed.
bool captionsLockedForWindow(const QString& windowName);

} // namespace hemu::core
