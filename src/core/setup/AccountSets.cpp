#include "core/setup/AccountSets.h"

#include "core/app/AccountSetService.h"
#include "core/setup/ProgramFolder.h"
#include "data/fb/Connection.h"

namespace hemu::setup {

namespace {

std::vector<AccountSetInfo> listAccountSets(int dbType)
{
    core::AccountSetService service(dbType);
    service.connect();
    std::vector<AccountSetInfo> result;
    for (const core::AccountSetRow& row : service.list())
        result.push_back({int(row.id), row.name.trimmed(), row.date, row.note});
    return result;
}

} // namespace

std::vector<AccountSetInfo> listLocalAccountSets()
{
    return listAccountSets(326);
}

std::vector<AccountSetInfo> listServerAccountSets()
{
    return listAccountSets(929);
}

QString createServerAccountSet(const QString& name, const QString& note, QString* serverDir)
{
    core::AccountSetService service(929);
    service.connectCreatingCatalogue();
    if (serverDir)
        *serverDir = service.serverDir();
    const core::Reply reply =
        service.createOnServer(name, note, [](const fb::ConnectParams& where) { buildTemplate(where); });
    return reply.failed() ? reply.text : QString();
}

QString createLocalAccountSet(const QString& name, const QString& note)
{
    core::AccountSetService service(326);
    service.connect();
    const core::Reply reply = service.create(name, note);
    return reply.failed() ? reply.text : QString();
}

} // namespace hemu::setup
