#include "BillsCommands.h"

#include <cstdio>

#include <QFile>

#include "common/AppPaths.h"
#include "core/bills/StockCheck.h"
#include "data/Dm.h"

namespace {

void print(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toUtf8().constData());
}

/// The account-set file of a name in the program folder; empty path and a message when the
/// name is not a plain file name or there is no such account set.
QString accountSetPathFor(const QString& name, QString* failure)
{
    const QString n = name.trimmed();
    if (!hemu::AppPaths::isSafeFileName(n)) {
        *failure = QStringLiteral("账套名称不合法：%1").arg(n);
        return {};
    }
    const QString path = hemu::AppPaths::accountSetFile(n);
    if (!QFile::exists(path)) {
        *failure = QStringLiteral("账套不存在：%1").arg(n);
        return {};
    }
    return path;
}

} // namespace

int runCheckStock(const QStringList& args)
{
    if (args.isEmpty()) {
        print(stderr, QStringLiteral("用法: hemu-admin --home DIR check-stock NAME"));
        return 2;
    }
    QString failure;
    const QString path = accountSetPathFor(args[0], &failure);
    if (path.isEmpty()) {
        print(stderr, failure);
        return 1;
    }
    hemu::Dm dm;
    dm.openFile(path);
    const auto diffs = hemu::bills::checkStock(dm.connection());
    if (diffs.empty()) {
        print(stdout, QStringLiteral("库存与已审核单据一致。"));
        return 0;
    }
    print(stdout, QStringLiteral("仓库\t商品编码\t库存数量\t按单据计算"));
    for (const auto& d : diffs)
        print(stdout, QStringLiteral("%1\t%2\t%3\t%4")
                          .arg(d.ckName, d.spCode,
                               d.rowMissing ? QStringLiteral("(无库存记录)") : d.stored.toPlainString(),
                               d.expected.toPlainString()));
    print(stdout, QStringLiteral("共 %1 条库存记录与已审核单据不一致。").arg(diffs.size()));
    return 1;
}
