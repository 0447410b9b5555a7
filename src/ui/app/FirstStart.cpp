/*
 * Runs before the rest of the start. When SysSet.ini already exists, the folder counts as
 * prepared. Otherwise it builds the program folder, stops if local account sets already exist, and
 * offers a demo account set. Only a failure to build the folder or to read the list fails the
 * start; a failed demo only shows an error or a warning.
 */
#include "ui/app/FirstStart.h"

#include <exception>

#include <QFile>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "core/setup/AccountSets.h"
#include "core/setup/DemoAccountSet.h"
#include "core/setup/ProgramFolder.h"
#include "data/fb/DbError.h"

namespace hemu::ui {
namespace {

QString errorText(const std::exception& e)
{
    // Database errors carry their text in message(); any other exception falls back to what(),
    // read as UTF-8.
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

bool prepareFirstStart()
{
    if (QFile::exists(AppPaths::sysSetIni()))
        return true;
    try {
        ProgressScope progress(QStringLiteral("正在建立程序目录，请稍候..."));
        setup::initProgramFolder();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("建立程序目录失败：") + AppPaths::programDir() + QLatin1Char('\n') +
                  errorText(e));
        return false;
    }
    try {
        // An account set already on disk means the folder held data, so the demo offer is skipped.
        if (!setup::listLocalAccountSets().empty())
            return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("读取账套列表失败：") + errorText(e));
        return false;
    }
    if (!AskYesNo(
            QStringLiteral("欢迎使用禾木进销存高级版。\n程序目录已建立：%1\n是否建立一个带示范数据的账套"
                           "（demo），以便熟悉软件的使用？")
                .arg(AppPaths::programDir())))
        return true;
    try {
        ProgressScope progress(QStringLiteral("正在建立示范账套，请稍候..."));
        const QString failure = setup::createDemoAccountSet(QStringLiteral("demo"));
        // A non-empty return reports a partial failure as a warning, and the start still succeeds.
        if (!failure.isEmpty())
            ShowWarning(failure);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("建立示范账套失败：") + errorText(e));
    }
    return true;
}

} // namespace hemu::ui
