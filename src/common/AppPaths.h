#pragma once

#include <QString>

namespace hemu {

/// The program folder and the entries below it. The folder is HEMU_HOME when set,
/// else the executable's folder; paths here use '/' and end with one for folders.
class AppPaths
{
public:
    /// The program folder with a trailing separator.
    static QString programDir();
    /// Overrides the program folder (tests, hemu-admin --home); empty restores the default.
    static void setProgramDir(const QString& dir);
    /// The read-only data an installed program ships (template and catalogue databases,
    /// import workbooks): "<prefix>/share/hemu/" beside the executable's "bin" folder, empty
    /// when the program runs from a build tree.
    static QString sharedDataDir();
    /// The program folder of an installed program when HEMU_HOME is not set: "hemu" under
    /// the user's XDG data folder (~/.local/share/hemu/), since the installed folder is not
    /// writable.
    static QString perUserDir();
    /// An installed program keeps the embedded engine's lock folder per user (FIREBIRD_LOCK,
    /// unless set): the shared default under /tmp belongs to whoever used the engine first,
    /// and every other user's program would fail to open its own account sets.
    static void usePerUserEngineLock();

    static QString sysSetIni() { return programDir() + QStringLiteral("SysSet.ini"); }
    static QString dataDir() { return programDir() + QStringLiteral("data/"); }
    static QString gridDbDir() { return programDir() + QStringLiteral("GridDB/"); }
    static QString backupDir() { return programDir() + QStringLiteral("Backup/"); }
    static QString reportsDir() { return programDir() + QStringLiteral("Reports/"); }
    static QString excelDir() { return programDir() + QStringLiteral("Excel/"); }
    /// The empty template and the catalogue, found without regard to letter case.
    static QString templateDb();
    static QString catalogueDb();
    /// Account-set file: data folder + name + ".FDB"; an existing file whose name differs
    /// only in letter case (a restored "name.fdb") is returned instead.
    static QString accountSetFile(const QString& name);
    /// Whether a typed account-set name can serve as a file name inside the data folder:
    /// not empty, no path separators, no "..", no leading dot, no control characters, and
    /// none of the characters Windows forbids in file names.
    static bool isSafeFileName(const QString& name);
    /// The entry of a folder whose name equals fileName without regard to letter case
    /// (the exact spelling first); folder + fileName when there is none.
    static QString findIgnoringCase(const QString& folder, const QString& fileName);
    /// Creates the folders the program keeps below its folder.
    static void ensureFolders();
};

} // namespace hemu
