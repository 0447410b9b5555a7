/*
 * Prepares a program folder and the account-set template it needs. initProgramFolder creates the
 * folders and SysSet.ini, then for the template and catalogue databases first tries a shipped copy
 * and falls back to building the file. buildTemplate creates the account-set schema, then fills
 * REPORTS with the default print templates inside one transaction. Shipped Excel workbooks are
 * copied only where no file of that name exists yet, and the goods templates are written last.
 */
#include "core/setup/ProgramFolder.h"

#include <stdexcept>

#include <QDir>
#include <QFile>

#include "common/AppPaths.h"
#include "common/Settings.h"
#include "core/masterdata/GoodsTemplate.h"
#include "core/printing/DefaultTemplates.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::setup {

void buildTemplate(const QString& path)
{
    fb::ConnectParams params;
    params.database = path;
    buildTemplate(params);
}

void buildTemplate(const fb::ConnectParams& where)
{
    // The schema is created before attaching, since the connection below needs the database file
    // to exist.
    schema::createAccountSet(where);
    fb::Connection connection;
    connection.open(where);
    fb::Transaction tx(connection);
    fb::Query insert(tx,
                     QStringLiteral("INSERT INTO REPORTS (REPORTNAME, ISVISIBLE, REPORTOBJ, ORDERNO, TYPE) "
                                    "VALUES (:name, :visible, :obj, :orderNo, :type)"));
    // One prepared statement is rebound and executed for each default report, and the commit comes
    // only after every row has been inserted.
    for (const printing::DefaultReport& r : printing::defaultReports()) {
        insert.bind(QStringLiteral("name"), r.name)
            .bind(QStringLiteral("visible"), r.visible)
            .bind(QStringLiteral("obj"), r.templateData)
            .bind(QStringLiteral("orderNo"), r.orderNo)
            .bind(QStringLiteral("type"), r.type);
        insert.execute();
    }
    tx.commit();
    connection.close();
}

namespace {

/// Copies a file the installed program ships into the program folder, writable by its owner.
bool copyShipped(const QString& from, const QString& to)
{
    // An empty shared data folder means no installed copy, and false then lets the caller build
    // the file instead; QFile::copy also fails when the target already exists.
    if (AppPaths::sharedDataDir().isEmpty() || !QFile::exists(from) || !QFile::copy(from, to))
        return false;
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    return true;
}

} // namespace

void initProgramFolder()
{
    AppPaths::ensureFolders();
    if (!QFile::exists(AppPaths::sysSetIni()))
        Settings::writeCreationDefaults(AppPaths::sysSetIni(), AppPaths::programDir());
    // An installed program ships both databases ready made; a build tree builds them.
    const QString shared = AppPaths::sharedDataDir();
    if (!QFile::exists(AppPaths::templateDb()) &&
        !copyShipped(shared + QStringLiteral("data/DOZUVI.FDB"), AppPaths::templateDb()))
        buildTemplate(AppPaths::templateDb());
    if (!QFile::exists(AppPaths::catalogueDb()) &&
        !copyShipped(shared + QStringLiteral("data/MUTILDB.FDB"), AppPaths::catalogueDb()))
        schema::createCatalogue(AppPaths::catalogueDb());
    if (!shared.isEmpty()) {
        const QDir workbooks(shared + QStringLiteral("Excel"));
        for (const QString& name : workbooks.entryList(QDir::Files)) {
            if (!QFile::exists(AppPaths::excelDir() + name))
                copyShipped(workbooks.filePath(name), AppPaths::excelDir() + name);
        }
    }
    // The goods import window offers this workbook as the sheet to fill in.
    core::writeGoodsTemplates(AppPaths::excelDir());
}

} // namespace hemu::setup
