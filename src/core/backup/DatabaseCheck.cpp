/*
 * Checks whether a file on disk is an account set this program can open: it attaches to the file
 * with the engine, reads the highest schema version and compares it to schema::kVersion, reporting
 * the outcome in a DatabaseCheck.
 */
#include "core/backup/DatabaseCheck.h"

#include <QFile>

#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"

namespace hemu::backup {

DatabaseCheck checkAccountSetFile(const QString& path)
{
    DatabaseCheck result;
    // A missing path gets its own message here instead of whatever text the engine would give.
    if (!QFile::exists(path)) {
        result.error = QStringLiteral("文件不存在");
        return result;
    }
    try {
        fb::Connection connection;
        fb::ConnectParams params;
        params.database = path;
        params.noDatabaseTriggers = true; // a file from outside: its triggers do not run here
        connection.open(params);
        const fb::ResultSet rows =
            fb::select(connection, QStringLiteral("SELECT MAX(VERSION) AS VERSION FROM SCHEMAINFO"));
        bool isNumber = false;
        // When no row comes back, isNumber stays false. A value that toInt cannot read also leaves
        // it false. Both cases then fall into the "no version" error below.
        result.version = rows.isEmpty() ? 0 : rows.value(0, QStringLiteral("VERSION")).toInt(&isNumber);
        connection.close();
        // A version of 0 or an unreadable one means the file is not an account set. One above
        // kVersion is too new. Only 1 up to kVersion sets ok.
        if (!isNumber || result.version < 1)
            result.error = QStringLiteral("不是本软件的账套文件（没有版本信息）");
        else if (result.version > schema::kVersion)
            result.error = QStringLiteral("账套文件的版本 %1 高于本软件支持的版本 %2")
                               .arg(result.version)
                               .arg(schema::kVersion);
        else
            result.ok = true;
    } catch (const fb::DbError& e) {
        // A file the engine cannot attach or query ends here with the engine's own message, and ok
        // stays false.
        result.error = e.message();
    }
    return result;
}

} // namespace hemu::backup
