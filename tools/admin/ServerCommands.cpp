// The administrator's commands that set up the database users of the server editions. They
// run on the server side: the program folder's SysSet.ini names the server (DBType=929) and
// holds SYSDBA's password, which never goes to a client.

#include "ServerCommands.h"

#include <cstdio>

#include <QFile>
#include <QSaveFile>

#include "AccountSetAccess.h"
#include "common/Settings.h"
#include "core/setup/AccountSets.h"

namespace {

void say(const QString& text, FILE* to = stdout)
{
    std::fprintf(to, "%s\n", text.toUtf8().constData());
}

/// The value after `option` in args (removed from args with it); empty when missing.
QString takeOption(QStringList& args, const QString& option)
{
    const qsizetype at = args.indexOf(option);
    if (at < 0 || at + 1 >= args.size())
        return {};
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

/// Writes a secret into a file only its owner can read.
bool writeSecretFile(const QString& path, const QString& text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(text.toUtf8() + '\n');
    return f.commit() && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool requireServer()
{
    if (hemu::admin::networkEdition())
        return true;
    say(QStringLiteral(
            "此命令只用于服务器：程序目录的 SysSet.ini 须为网络版 (DBType=929)，并以 SYSDBA 连接服务器。"),
        stderr);
    return false;
}

} // namespace

int cmdServerUser(const QStringList& given)
{
    QStringList args = given;
    const QString clientIni = takeOption(args, QStringLiteral("--client-ini"));
    const QString passwordFile = takeOption(args, QStringLiteral("--password-file"));
    if (args.size() != 1 || clientIni.isEmpty()) {
        say(QStringLiteral(
                "用法: hemu-admin --home DIR server-user USER --client-ini FILE [--password-file FILE]"),
            stderr);
        return 2;
    }
    if (!requireServer())
        return 1;
    const hemu::setup::ClientUser client = hemu::setup::setUpClientUser(args[0]);
    // The password goes only into the files given, readable by their owner, never to the
    // screen: the clients' SysSet.ini (Base64, as the program reads it) and, for
    // hemu-dirsvc's ClientPasswordFile, the plain password.
    hemu::Settings settings;
    if (!hemu::Settings::save(clientIni, QStringLiteral("Servercfg"), QStringLiteral("LoginName"),
                              client.user) ||
        !settings.set(clientIni, QStringLiteral("PWD"), client.password)) {
        say(QStringLiteral("不能写入 %1").arg(clientIni), stderr);
        return 1;
    }
    if (!passwordFile.isEmpty() && !writeSecretFile(passwordFile, client.password)) {
        say(QStringLiteral("不能写入 %1").arg(passwordFile), stderr);
        return 1;
    }
    say(QStringLiteral("数据库用户 %1 已建立，可使用的账套：%2")
            .arg(client.user, client.accountSets.isEmpty() ? QStringLiteral("（无）")
                                                           : client.accountSets.join(QStringLiteral("、"))));
    for (const QString& failure : client.failures)
        say(QStringLiteral("未能授权的账套：") + failure, stderr);
    say(QStringLiteral("客户端的连接设置 (LoginName, PWD) 已写入：%1").arg(clientIni));
    if (!passwordFile.isEmpty())
        say(QStringLiteral("目录服务的 ClientPasswordFile：%1").arg(passwordFile));
    return 0;
}

int cmdSubscriber(const QStringList& given)
{
    QStringList args = given;
    const QString keyFile = takeOption(args, QStringLiteral("--key-file"));
    if (args.size() != 2 || keyFile.isEmpty()) {
        say(QStringLiteral("用法: hemu-admin --home DIR subscriber NAME HOST --key-file FILE"), stderr);
        return 2;
    }
    if (!requireServer())
        return 1;
    const hemu::setup::Subscriber s = hemu::setup::addSubscriber(args[0], args[1]);
    if (!writeSecretFile(keyFile, s.key)) {
        say(QStringLiteral("不能写入 %1").arg(keyFile), stderr);
        return 1;
    }
    say(QStringLiteral("云端用户 %1 已建立，数据库用户 %2；云端密钥已写入：%3").arg(s.name, s.user, keyFile));
    return 0;
}
