#pragma once

#include <QString>

namespace hemu {
class Dm;
}

namespace hemu::admin {

/// Whether the program folder's SysSet.ini chooses the network edition (DBType 929): the
/// account sets then live on the Firebird server, not in the program folder.
bool networkEdition();

/// Opens account set `name` in `dm` for the program folder's edition: the file in the
/// program folder, or the server's database found through the directory service. Returns an
/// empty string on success, else the message to print.
QString openAccountSet(Dm& dm, const QString& name);

} // namespace hemu::admin
