/*
 * Resolves an account-set name to a file in the program folder or to a server database, choosing
 * by the edition that SysSet.ini names. AdminSession wraps that open and makes its data module
 * current for the rest of a command. say and complain print one UTF-8 line each.
 */
#include "AccountSetAccess.h"

#include <cstdio>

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
    // The catalogue is built with the same edition value that networkEdition tests for. The name
    // must be listed there before the data module connects.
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

void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
}

void complain(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// The current data module is cleared only if open succeeded, so a failed or unused session leaves
// the current module as it was.
AdminSession::~AdminSession()
{
    if (m_current)
        Dm::setCurrent(nullptr);
}

QString AdminSession::open(const QString& name)
{
    if (QString failure = openAccountSet(m_dm, name); !failure.isEmpty())
        return failure;
    m_dm.userCode = QStringLiteral("admin");
    m_dm.userName = QStringLiteral("admin");
    Dm::setCurrent(&m_dm);
    m_current = true;
    return {};
}

} // namespace hemu::admin
