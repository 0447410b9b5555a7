#pragma once

#include <QString>

namespace hemu::backup {

/// What opening a database file showed.
struct DatabaseCheck
{
    bool ok = false;
    int version = 0; // SCHEMAINFO.VERSION when readable
    QString error;   // why the file is not an account set of this program
};

/// Opens the file with the embedded engine and reads SCHEMAINFO.VERSION: ok when the file is
/// a Firebird database holding an account set of a layout this program can open (version 1
/// up to the current one). Only call it on a private copy: attaching may update the file.
DatabaseCheck checkAccountSetFile(const QString& path);

} // namespace hemu::backup
