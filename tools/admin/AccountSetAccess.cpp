#include "AccountSetAccess.h"

#include <QFile>

#include "common/AppPaths.h"
#include "common/Settings.h"
#include "core/app/AccountSetService.h"
#include "data/Dm.h"

namespace hemu::admin {

bool networkEdition()
{
    return Settings::readDbType(AppPaths::sysSetIni()) == 929;
}

QString openAccountSet(Dm& dm, const QString& name)
{
    const QString n = name.trimmed();
    if (!AppPaths::isSafeFileName(n))
        return QStringLiteral("账套名称不合法：%1").arg(n);
    if (!networkEdition()) {
        const QString path = AppPaths::accountSetFile(n);
        if (!QFile::exists(path))
            return QStringLiteral("账套不存在：%1").arg(n);
        dm.openFile(path);
        return {};
    }
    core::AccountSetService catalogue(929);
    catalogue.connect();
    if (!catalogue.lists(n))
        return QStringLiteral("服务器上没有该账套：%1").arg(n);
    AccountSetChoice choice;
    choice.dbName = n;
    choice.serverDir = catalogue.serverDir();
    dm.connect(choice);
    return {};
}

} // namespace hemu::admin
