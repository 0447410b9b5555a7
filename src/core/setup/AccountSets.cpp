#include "core/setup/AccountSets.h"

#include "core/app/AccountSetService.h"

namespace hemu::setup {

std::vector<AccountSetInfo> listLocalAccountSets()
{
    core::AccountSetService service(326);
    service.connect();
    std::vector<AccountSetInfo> result;
    for (const core::AccountSetRow& row : service.list())
        result.push_back({int(row.id), row.name.trimmed(), row.date, row.note});
    return result;
}

QString createLocalAccountSet(const QString& name, const QString& note)
{
    core::AccountSetService service(326);
    service.connect();
    const core::Reply reply = service.create(name, note);
    return reply.failed() ? reply.text : QString();
}

} // namespace hemu::setup
