// hemu-admin: the administrator's command line. Works on a program folder without a window,
// prints the messages the windows would show and exits non-zero on failure.

#include <cstdio>
#include <functional>
#include <map>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "AccountSetAccess.h"
#include "Backup.h"
#include "common/AppPaths.h"
#include "core/setup/AccountSets.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "core/setup/ProgramFolder.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "BillsCommands.h"
#include "ImportCount.h"
#include "ImportGoods.h"
#include "ImportPartners.h"
#include "ReportCommands.h"
#include "MoneyCommands.h"
#include "ServerCommands.h"
#include "core/bills/ReceiptGenerator.h"
#include "core/money/MoneyGenerator.h"

namespace {

using hemu::AppPaths;

// out prints results to standard output and err prints messages to standard error, each as one
// UTF-8 line.
void out(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
}

void err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Prints the whole command summary to standard error and returns 2, the exit status for wrong
// arguments, so callers can return it directly.
int usage()
{
    err(QStringLiteral(
        "用法: hemu-admin --home DIR COMMAND ...\n"
        "  init                      建立程序目录 (SysSet.ini, data/DOZUVI.FDB, data/MUTILDB.FDB)\n"
        "  list                      列出账套 (SysSet.ini 为网络版时列出服务器上的账套)\n"
        "  create NAME [NOTE] [--subscriber 云端用户] [--password-file FILE]\n"
        "                            从模板建立新账套 (网络版：在服务器上建立，交给客户端数据库用户\n"
        "                            或指定的云端用户)；账套密码取 FILE 的第一行，无此项时为默认密码\n"
        "                            (SysSet.ini 的 DefaultDBPwd，未设置时 888)\n"
        "  server-user USER --client-ini FILE [--password-file FILE]\n"
        "                            (服务器) 建立客户端使用的数据库用户，授予全部账套的数据权限；\n"
        "                            连接设置写入 FILE (客户端的 SysSet.ini)，密码写入 --password-file\n"
        "  subscriber NAME HOST --key-file FILE\n"
        "                            (服务器) 建立云端用户及其数据库用户，云端密钥写入 FILE"
        "  demo [NAME]               建立带示范数据的账套 (默认名称 demo)\n"
        "  backup NAME FILE          备份账套到 FILE (.fbz；FILE 为目录时自动命名)\n"
        "  restore FILE NAME         用备份文件恢复账套 (原账套保留在 Backup 目录)\n"
        "  verify FILE               检查备份文件是否为可用的账套\n"
        "  check-stock NAME          按已审核单据核对库存数量和进出存月汇总，列出不一致之处\n"
        "  recount NAME              按已审核单据重新计算库存数量和进出存月汇总\n"
        "  report NAME WINDOW [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--status audited|unaudited|all]\n"
        "         [--filter 条件=值]... [--group 统计类型] [--format csv|xlsx] [--out FILE]\n"
        "                            按报表窗口 (TfrmViewStock, TfrmDaySale …) 输出报表；合计写到标准错误\n"
        "  check-balances NAME       按已审核单据核对已结算金额、预收预付余额和帐户余额\n"
        "  generate NAME [--goods N] [--partners N] [--bills N] [--lines N]   生成基准测试数据\n"
        "  import-goods NAME FILE --class 分类 [--state 启用|停用]       从EXCEL导入商品资料\n"
        "  import-partners NAME FILE --class 分类 [--state 启用|停用]   从EXCEL导入往来单位\n"
        "  import-employees NAME FILE --class 部门 [--state 在职|离职]  从EXCEL导入职员\n"
        "  import-count NAME FILE --warehouse 仓库 [--handler 经手人]   从盘点机文件生成盘点单 (草稿)"));
    return 2;
}

/// A new account set where the program folder's edition keeps them: the program folder, or
/// the network edition's server.
QString createAccountSet(const QString& name, const QString& note, const QString& subscriber = {},
                         const QString& password = {})
{
    // A subscriber is refused outside the network edition, since cloud subscribers' account sets
    // exist only on the server. An empty returned string means success; on the server path the
    // data directory is also printed.
    if (!hemu::admin::networkEdition()) {
        if (!subscriber.isEmpty())
            return QStringLiteral("云端用户的账套只能建立在服务器上 (DBType=929)。");
        return hemu::setup::createLocalAccountSet(name, note, password);
    }
    QString serverDir;
    const QString failure = hemu::setup::createServerAccountSet(name, note, &serverDir, subscriber, password);
    if (failure.isEmpty())
        out(QStringLiteral("服务器数据目录：%1").arg(serverDir));
    return failure;
}

// Sets up the program folder, prints its path and always exits 0.
int cmdInit(const QStringList&)
{
    hemu::setup::initProgramFolder();
    out(QStringLiteral("程序目录已就绪：%1").arg(AppPaths::programDir()));
    return 0;
}

// Prints one tab-separated line per account set: name, creation date as yyyy-MM-dd, and note. It
// reads the server's sets in the network edition and the program folder's sets otherwise.
int cmdList(const QStringList&)
{
    const auto sets = hemu::admin::networkEdition() ? hemu::setup::listServerAccountSets()
                                                    : hemu::setup::listLocalAccountSets();
    for (const auto& set : sets)
        out(QStringLiteral("%1\t%2\t%3")
                .arg(set.name, set.created.toString(QStringLiteral("yyyy-MM-dd")), set.note));
    return 0;
}

/// The value after `option`, removed from args with it; false when the option has no value.
bool takeOption(QStringList& args, const QString& option, QString* value)
{
    // An absent option is not an error and leaves *value unchanged; only an option given as the
    // last argument fails. Just the first occurrence is taken, so a repeated option stays in args.
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    *value = args[at + 1];
    args.remove(at, 2);
    return true;
}

int cmdCreate(const QStringList& given)
{
    QStringList args = given;
    QString subscriber;
    QString passwordFile;
    // Both options are removed before the positional arguments are read, so they may appear
    // anywhere. NAME is then args[0], and NOTE is args.value(1), which is empty when not given.
    if (!takeOption(args, QStringLiteral("--subscriber"), &subscriber) ||
        !takeOption(args, QStringLiteral("--password-file"), &passwordFile) || args.isEmpty())
        return usage();
    // The account set's own password, from a file so that it shows in no process list.
    QString password;
    if (!passwordFile.isEmpty()) {
        QFile f(passwordFile);
        if (!f.open(QIODevice::ReadOnly)) {
            err(QStringLiteral("不能读取密码文件：%1").arg(passwordFile));
            return 1;
        }
        // Only the first line of the file is used, with surrounding whitespace and the line end
        // trimmed. A blank first line is refused rather than taken as no password, and without
        // --password-file the password stays empty.
        password = QString::fromUtf8(f.readLine()).trimmed();
        if (password.isEmpty()) {
            err(QStringLiteral("密码文件的第一行为空：%1").arg(passwordFile));
            return 1;
        }
    }
    // Sets up the program folder, as the init command does, before the account set is created in
    // it.
    hemu::setup::initProgramFolder();
    const QString failure = createAccountSet(args[0], args.value(1), subscriber, password);
    if (!failure.isEmpty()) {
        err(failure);
        return 1;
    }
    out(QStringLiteral("建立账套成功。"));
    return 0;
}

int cmdDemo(const QStringList& args)
{
    // NAME defaults to demo, and the note is fixed.
    const QString name = args.value(0, QStringLiteral("demo"));
    hemu::setup::initProgramFolder();
    QString failure = createAccountSet(name, QStringLiteral("示范账套：禾木示范商贸有限公司"));
    // dm is declared outside the condition so the opened account set stays alive for the filling
    // below. It is opened only when creation succeeded, and the first failure of either step ends
    // the command with 1.
    hemu::Dm dm;
    if (failure.isEmpty())
        failure = hemu::admin::openAccountSet(dm, name);
    if (!failure.isEmpty()) {
        err(failure);
        return 1;
    }
    // The demo data is recorded under the user admin, and this Dm is made the current one while
    // the data is filled.
    dm.userCode = QStringLiteral("admin");
    dm.userName = QStringLiteral("admin");
    hemu::Dm::setCurrent(&dm);
    // Fills master data first, then bills, then money records and receipts. The current Dm is
    // cleared on both the normal and the throwing path, so no pointer to the local dm remains, and
    // a thrown error reaches main's handlers.
    try {
        hemu::setup::fillDemoMasterData(dm.connection());
        hemu::setup::fillDemoBills(dm);
        hemu::core::generateMoneyRecords(dm.connection(), 2, dm.userName);
        hemu::bills::generateReceipts(dm.connection(), dm.userName, 6);
    } catch (...) {
        hemu::Dm::setCurrent(nullptr);
        throw;
    }
    hemu::Dm::setCurrent(nullptr);
    out(QStringLiteral("示范账套 %1 已建立。").arg(name.trimmed()));
    return 0;
}

} // namespace

// --home DIR may appear anywhere among the arguments; it sets the program folder and is removed.
// The first remaining word selects the command, which receives the rest of the arguments.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int home = int(args.indexOf(QStringLiteral("--home")));
    if (home >= 0) {
        if (home + 1 >= args.size())
            return usage();
        AppPaths::setProgramDir(args[home + 1]);
        args.remove(home, 2);
    }
    if (args.isEmpty())
        return usage();
    AppPaths::usePerUserEngineLock();
    // Maps each command word to its handler. An unknown word, like an empty command line, prints
    // the usage and exits 2.
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("init"), cmdInit},
        {QStringLiteral("list"), cmdList},
        {QStringLiteral("create"), cmdCreate},
        {QStringLiteral("demo"), cmdDemo},
        {QStringLiteral("backup"), cmdBackup},
        {QStringLiteral("restore"), cmdRestore},
        {QStringLiteral("verify"), cmdVerify},
        {QStringLiteral("check-stock"), runCheckStock},
        {QStringLiteral("check-balances"), runCheckBalances},
        {QStringLiteral("generate"), runGenerate},
        {QStringLiteral("recount"), runRecount},
        {QStringLiteral("report"), runReport},
        {QStringLiteral("import-goods"), runImportGoods},
        {QStringLiteral("import-partners"), cmdImportPartners},
        {QStringLiteral("import-employees"), cmdImportEmployees},
        {QStringLiteral("server-user"), cmdServerUser},
        {QStringLiteral("subscriber"), cmdSubscriber},
        {QStringLiteral("import-count"), runImportCount},
    };
    const auto it = commands.find(args[0]);
    if (it == commands.end())
        return usage();
    // Database errors and other standard exceptions from any command are printed to standard
    // error, and the program then exits with 1.
    try {
        return it->second(args.mid(1));
    } catch (const hemu::fb::DbError& e) {
        err(e.message());
    } catch (const std::exception& e) {
        err(QString::fromUtf8(e.what()));
    }
    return 1;
}
