#pragma once

#include <QString>

#include "data/Dm.h"

namespace hemu::admin {

/// Whether the program folder's SysSet.ini chooses the network edition (DBType 929): the
/// account sets then live on the Firebird server, not in the program folder.
bool networkEdition();

/// Opens account set `name` in `dm` for the program folder's edition: the file in the
/// program folder, or the server's database found through the directory service. Returns an
/// empty string on success, else the message to print.
QString openAccountSet(Dm& dm, const QString& name);

/// One line of a command's output (UTF-8), on standard output or, for refusals, standard error.
void say(const QString& text);
void complain(const QString& text);

/// An account set opened for a command that acts as the built-in administrator: it is the
/// current data module until the session ends.
class AdminSession
{
public:
    AdminSession() = default;
    AdminSession(const AdminSession&) = delete;
    AdminSession& operator=(const AdminSession&) = delete;
    ~AdminSession();

    /// Empty on success, else the message to print.
    QString open(const QString& name);
    Dm& dm() { return m_dm; }

private:
    Dm m_dm;
    bool m_current = false;
};

} // namespace hemu::admin
