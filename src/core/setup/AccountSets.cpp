#include "core/setup/AccountSets.h"

#include <QFile>

#include "common/AppPaths.h"
#include "common/PasswordHash.h"
#include "common/Settings.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::setup {

namespace {

fb::ConnectParams catalogueParams()
{
    fb::ConnectParams params;
    params.database = AppPaths::catalogueDb();
    return params;
}

} // namespace

std::vector<AccountSetInfo> listLocalAccountSets()
{
    fb::Connection catalogue;
    catalogue.open(catalogueParams());
    const fb::ResultSet rs =
        fb::select(catalogue, QStringLiteral("SELECT ID, DBNAME, DBDATE, DBNOTE FROM MUTILDBTABLE"));
    std::vector<AccountSetInfo> result;
    for (int r = 0; r < rs.size(); ++r) {
        result.push_back({int(rs.value(r, 0).toLongLong()), rs.value(r, 1).toString().trimmed(),
                          rs.value(r, 2).toDate(), rs.value(r, 3).toString()});
    }
    return result;
}

QString createLocalAccountSet(const QString& name, const QString& note)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入账套名称，请使用数字或字母。");
    if (trimmed.toUpper() == QLatin1String("DOZUVI.FDB"))
        return QStringLiteral("该名称为系统内置账套，不能使用这个名称，请重新输入。");
    const QString target = AppPaths::accountSetFile(trimmed);
    // The template's own name is refused like any existing file, whatever its letter case.
    if (QFile::exists(target) || trimmed.compare(QLatin1String("DOZUVI"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("该账套文件已存在，请重新输入。");
    // A name that is no plain file name (a path, "..") would reach outside the data folder.
    if (!AppPaths::isSafeFileName(trimmed))
        return QStringLiteral("建立账套失败。");
    if (!schema::copyTemplate(AppPaths::templateDb(), target))
        return QStringLiteral("建立账套失败。");
    try {
        fb::Connection catalogue;
        catalogue.open(catalogueParams());
        fb::Transaction tx(catalogue);
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO MUTILDBTABLE (DBNAME, DBDATE, DBPWD, DBNOTE) VALUES (:n, :d, :p, :note)"),
                 {{QStringLiteral("n"), trimmed},
                  {QStringLiteral("d"), QDate::currentDate()},
                  {QStringLiteral("p"), hashSecret(Settings::defaultPassword())},
                  {QStringLiteral("note"), note.trimmed()}});
        tx.commit();
    } catch (const std::exception& e) {
        QFile::remove(target); // no catalogue row: do not leave an orphan file behind
        return QStringLiteral("建立账套失败。") + QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace hemu::setup
