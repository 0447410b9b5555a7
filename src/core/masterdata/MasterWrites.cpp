/*
 * Generic writes shared by master records, each run through fb transactions: testing whether a key
 * is used, renaming a key in all its uses, inserting with automatic-code retries, and filling
 * quick-search codes. Table and column names are spliced into the SQL text, while every value is
 * bound as a parameter.
 */
#include "core/masterdata/MasterWrites.h"

#include "common/PinYinInitials.h"
#include "core/framework/TextWidths.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {
namespace {

QString name(const char* identifier)
{
    return QString::fromLatin1(identifier);
}

} // namespace

bool keyInUse(fb::Transaction& tx, std::span<const KeyColumn> uses, const QString& key)
{
    // Each use table is probed with FIRST 1 in the order given, and the first hit ends the walk.
    for (const KeyColumn& u : uses) {
        if (fb::scalar(
                tx,
                QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE %2=:sKey").arg(name(u.table), name(u.column)),
                {{QStringLiteral("sKey"), key}})
                .isValid())
            return true;
    }
    return false;
}

RenameResult renameKey(fb::Connection& connection, KeyColumn master, std::span<const KeyColumn> uses,
                       const QString& oldKey, const QString& newKey)
{
    const QString to = newKey.trimmed();
    if (to.isEmpty())
        return RenameResult::Blank;
    fb::Transaction tx(connection);
    // The test uses the trimmed new key, so a rename to the same key reports Exists; oldKey itself
    // is matched untrimmed.
    if (fb::scalar(
            tx, QStringLiteral("SELECT %2 FROM %1 WHERE %2=:c").arg(name(master.table), name(master.column)),
            {{QStringLiteral("c"), to}})
            .isValid())
        return RenameResult::Exists;
    const fb::Params p{{QStringLiteral("sNew"), to}, {QStringLiteral("sOld"), oldKey}};
    // Uses are rewritten before the master row. If the master row then is not found, the return
    // skips the commit, so the rewritten uses are not kept either.
    for (const KeyColumn& u : uses)
        fb::exec(tx,
                 QStringLiteral("UPDATE %1 SET %2=:sNew WHERE %2=:sOld").arg(name(u.table), name(u.column)),
                 p);
    if (fb::exec(tx,
                 QStringLiteral("UPDATE %1 SET %2=:sNew WHERE %2=:sOld")
                     .arg(name(master.table), name(master.column)),
                 p) == 0)
        return RenameResult::NotFound; // rolled back with the transaction
    tx.commit();
    return RenameResult::Renamed;
}

QString insertWithCode(fb::Connection& connection, bool autoCode, const QString& typedCode, int attempts,
                       const std::function<QString(const QString& previous)>& nextCode,
                       const std::function<void(fb::Transaction& tx, const QString& code)>& write)
{
    QString previous;
    // Each attempt opens its own transaction. With attempts 8 the write runs at most eight times,
    // and attempts of 1 or less rethrows the first unique violation. Any other error, and any
    // error without autoCode, is rethrown at once.
    for (int attempt = 0;; ++attempt) {
        const QString code = autoCode ? nextCode(previous) : typedCode.trimmed();
        try {
            fb::Transaction tx(connection);
            write(tx, code);
            tx.commit();
            return code;
        } catch (const fb::DbError& e) {
            if (!autoCode || !e.isUniqueViolation() || attempt + 1 >= attempts)
                throw;
            // The refused code goes to nextCode on the next pass so counting can move past it.
            previous = code;
        }
    }
}

void writeImCodes(Dm& dm, KeyColumn key, const std::vector<std::pair<QString, QString>>& keyAndName)
{
    const QString table = name(key.table);
    fb::Transaction tx(dm.connection());
    // The statement is prepared once and rebound for each pair; all the updates commit together
    // after the loop.
    fb::Query q(
        tx, QStringLiteral("UPDATE %1 SET IMCODE=:p1 WHERE %2=:p2").arg(name(key.table), name(key.column)));
    for (const auto& [code, text] : keyAndName) {
        q.bind(QStringLiteral("p1"), quickCode(dm, table, text)).bind(QStringLiteral("p2"), code);
        q.execute();
    }
    tx.commit();
}

} // namespace hemu::core
