/*
 * Implements two bill-engine commands. check-stock opens an account set and compares the stored
 * stock quantities, then the monthly in/out totals, against the audited bills; each difference
 * prints as a tab-separated row. generate creates or reuses an empty local account set and fills
 * it with benchmark goods, partners, bills, money records and receipts, reporting progress as it
 * goes. All output goes through print, which flushes after every line.
 */
#include "BillsCommands.h"
#include "AccountSetAccess.h"

#include <cstdio>

#include <QElapsedTimer>
#include <QFile>

#include "common/AppPaths.h"
#include "core/bills/BillGenerator.h"
#include "core/bills/InOutTotals.h"
#include "core/bills/StockCheck.h"
#include "core/bills/ReceiptGenerator.h"
#include "core/money/MoneyGenerator.h"
#include "core/setup/AccountSets.h"
#include "core/setup/ProgramFolder.h"
#include "data/Dm.h"

namespace {

void print(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toUtf8().constData());
    // Flushing each line shows progress while long generation runs and keeps stdout and stderr
    // lines in the order they were written.
    std::fflush(to);
}

/// The account-set file of a name in the program folder; empty path and a message when the
/// name is not a plain file name or there is no such account set.
QString accountSetPathFor(const QString& name, QString* failure)
{
    // Unlike openAccountSet, this looks only in the program folder whatever the edition, and it
    // reports through failure instead of opening anything.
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
    hemu::Dm dm;
    if (const QString failure = hemu::admin::openAccountSet(dm, args[0]); !failure.isEmpty()) {
        print(stderr, failure);
        return 1;
    }
    const auto diffs = hemu::bills::checkStock(dm.connection());
    if (diffs.empty()) {
        print(stdout, QStringLiteral("库存与已审核单据一致。"));
    } else {
        print(stdout, QStringLiteral("仓库\t商品编码\t库存数量\t按单据计算"));
        // A diff with rowMissing set has no stored stock row, so its stored column prints a
        // placeholder instead of a quantity.
        for (const auto& d : diffs)
            print(stdout, QStringLiteral("%1\t%2\t%3\t%4")
                              .arg(d.ckName, d.spCode,
                                   d.rowMissing ? QStringLiteral("(无库存记录)") : d.stored.toPlainString(),
                                   d.expected.toPlainString()));
        print(stdout, QStringLiteral("共 %1 条库存记录与已审核单据不一致。").arg(diffs.size()));
    }
    // The monthly totals the in/out summary reads (built first for an account set without them).
    hemu::bills::ensureInOutTotals(dm.connection());
    const auto months = hemu::bills::checkInOutTotals(dm.connection());
    if (months.empty()) {
        print(stdout, QStringLiteral("进出存月汇总与已审核单据一致。"));
    } else {
        print(stdout, QStringLiteral("月份\t仓库\t商品编码\t商品名称\t不一致的列"));
        for (const auto& d : months)
            print(stdout, QStringLiteral("%1\t%2\t%3\t%4\t%5")
                              .arg(d.month.toString(QStringLiteral("yyyy-MM")),
                                   d.ckName.isEmpty() ? QStringLiteral("(无汇总键)") : d.ckName, d.spCode,
                                   d.spName, d.column));
        print(stdout, QStringLiteral("共 %1 处进出存月汇总与已审核单据不一致。").arg(months.size()));
    }
    // Both checks always run; the exit code is 1 if either one found a difference.
    return diffs.empty() && months.empty() ? 0 : 1;
}

int runGenerate(const QStringList& args)
{
    const QString usageText = QStringLiteral(
        "用法: hemu-admin --home DIR generate NAME [--goods N] [--partners N] [--bills N] [--lines N]");
    // The account-set name must come first, and options are read in pairs after it.
    if (args.isEmpty() || args[0].startsWith(QLatin1Char('-'))) {
        print(stderr, usageText);
        return 2;
    }
    hemu::bills::GenerateOptions o;
    // Options come as flag/value pairs from index 1. A trailing flag with no value gets an empty
    // string from args.value, so toInt fails and the usage text is printed.
    for (int i = 1; i < args.size(); i += 2) {
        bool ok = false;
        const int n = args.value(i + 1).toInt(&ok);
        if (!ok || n < 0) {
            print(stderr, usageText);
            return 2;
        }
        const QString opt = args[i];
        // Goods are clamped to at least 1 and partners to at least 2, so --partners 0 becomes 2;
        // bills and lines accept 0.
        if (opt == QLatin1String("--goods"))
            o.goods = std::max(1, n);
        else if (opt == QLatin1String("--partners"))
            o.partners = std::max(2, n);
        else if (opt == QLatin1String("--bills"))
            o.bills = n;
        else if (opt == QLatin1String("--lines"))
            o.lines = n;
        else {
            print(stderr, usageText);
            return 2;
        }
    }
    const QString name = args[0].trimmed();
    hemu::setup::initProgramFolder();
    QString failure;
    // If the lookup fails, the account set is created under the name and looked up again. The
    // first lookup's failure text is overwritten by createLocalAccountSet's result.
    QString path = accountSetPathFor(name, &failure);
    if (path.isEmpty()) {
        failure = hemu::setup::createLocalAccountSet(name, QStringLiteral("基准测试数据"));
        if (!failure.isEmpty()) {
            print(stderr, failure);
            return 1;
        }
        path = accountSetPathFor(name, &failure);
    }
    hemu::Dm dm;
    dm.openFile(path);
    // Any account set that already has goods rows is refused, so benchmark data goes only into an
    // empty one.
    if (hemu::fb::scalar(dm.connection(), QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")).toLongLong() > 0) {
        print(stderr, QStringLiteral("账套 %1 已有数据，请换一个新的账套名称。").arg(name));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    hemu::bills::generateBenchmarkData(dm.connection(), o, [&](int done) {
        // A line prints when done is a multiple of 20000 or equals the total. With 50000 bills
        // that is at 20000, 40000 and 50000.
        if (done % 20000 == 0 || done == o.bills)
            print(stdout, QStringLiteral("已生成单据 %1 / %2（%3 秒）")
                              .arg(done)
                              .arg(o.bills)
                              .arg(clock.elapsed() / 1000));
    });
    // Money records scale as one unit per 20 partners, with at least 1; for example, 100 partners
    // give 5.
    const auto money = hemu::core::generateMoneyRecords(dm.connection(), std::max(1, o.partners / 20),
                                                        QStringLiteral("admin"), o.lastDay);
    print(stdout, QStringLiteral("期初应收应付 %1 笔，预收预付款 %2 笔，日常收支 %3 笔。")
                      .arg(money.openings)
                      .arg(money.advances)
                      .arg(money.incomeExpense));
    // Receipts scale as one unit per 4 partners, with at least 1; 2 partners give 0, which is
    // raised to 1.
    const auto settled =
        hemu::bills::generateReceipts(dm.connection(), QStringLiteral("admin"), std::max(1, o.partners / 4));
    print(stdout,
          QStringLiteral("销售收款单 %1 张，采购付款单 %2 张。").arg(settled.receipts).arg(settled.payments));
    // The goods, partners, bills and lines printed are the requested options, not counts read back
    // from the database.
    print(stdout, QStringLiteral("账套 %1 已生成：商品 %2，往来单位 %3，单据 %4，约 %5 行明细，用时 %6 秒。")
                      .arg(name)
                      .arg(o.goods)
                      .arg(o.partners)
                      .arg(o.bills)
                      .arg(o.lines)
                      .arg(clock.elapsed() / 1000));
    return 0;
}
