/*
 * Implements import-count. It parses NAME, FILE and the --warehouse/--handler options, checks the
 * account set, and reads the counting-device file. It then opens the account set as administrator,
 * turns the rows into stocktake lines for a known warehouse and saves them as a new draft
 * stocktake bill. Rows not taken are printed after the bill code, or with the refusal when no line
 * remains.
 */
#include "ImportCount.h"

#include "AccountSetAccess.h"

#include <cstdio>

#include <QFileInfo>

#include "common/AppPaths.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillService.h"
#include "core/bills/CountFile.h"
#include "core/bills/StocktakeCount.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"

namespace {

using hemu::AppPaths;

using hemu::admin::complain;
using hemu::admin::say;

QString usage()
{
    return QStringLiteral(
        "用法: hemu-admin --home DIR import-count NAME FILE --warehouse 仓库 [--handler 经手人]");
}

} // namespace

int runImportCount(const QStringList& args)
{
    QString warehouse;
    QString handler;
    QStringList plain;
    // Any argument other than the two flags is positional, so flags may appear anywhere. A flag
    // given twice keeps its last value.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString* target = a == QLatin1String("--warehouse") ? &warehouse
                          : a == QLatin1String("--handler") ? &handler
                                                            : nullptr;
        if (!target) {
            plain << a;
            continue;
        }
        if (i + 1 >= args.size()) {
            complain(usage());
            return 2;
        }
        *target = args[++i].trimmed();
    }
    if (plain.size() != 2 || warehouse.isEmpty()) {
        complain(usage());
        return 2;
    }
    const QString name = plain[0].trimmed();
    // On the network edition only the name's form is checked here; whether the server lists it is
    // found when the session opens.
    if (!AppPaths::isSafeFileName(name) ||
        (!hemu::admin::networkEdition() && !QFileInfo(AppPaths::accountSetFile(name)).isFile())) {
        complain(QStringLiteral("账套不存在：%1").arg(name));
        return 1;
    }
    // The file is read whole before the account set is opened: a fault stops here.
    const hemu::bills::CountFileRead read = hemu::bills::readCountFile(plain[1]);
    if (!read.ok()) {
        complain(QStringLiteral("读取盘点机文件失败：") + read.error);
        return 1;
    }

    hemu::admin::AdminSession session;
    if (const QString failure = session.open(name); !failure.isEmpty()) {
        complain(failure);
        return 1;
    }
    hemu::Dm& dm = session.dm();

    // The query yields a row only when the warehouse name exists, so an invalid scalar means the
    // warehouse is unknown.
    const bool known =
        hemu::fb::scalar(dm.connection(), QStringLiteral("SELECT FIRST 1 1 FROM ZLCKINFO WHERE CKNAME=:ck"),
                         {{QStringLiteral("ck"), warehouse}})
            .isValid();
    if (!known) {
        complain(QStringLiteral("仓库不存在：%1").arg(warehouse));
        return 1;
    }
    const hemu::bills::StocktakeCount count =
        hemu::bills::countToLines(dm.connection(), warehouse, read.rows, hemu::bills::BillGrid::kLineRows);
    const QStringList missed = count.notTaken(read.beyond);
    if (count.lines.empty()) {
        complain(QStringLiteral("文件中没有可导入的商品，没有生成盘点单。"));
        for (const QString& m : missed)
            complain(m);
        return 1;
    }
    hemu::bills::BillDocument doc;
    doc.header.date = QDate::currentDate();
    // Without --handler, the account set's default employee becomes the bill's handler.
    doc.header.billMan = handler.isEmpty() ? dm.getDefaultEmp() : handler;
    doc.header.ckName = warehouse;
    doc.header.billNote = QStringLiteral("盘点机导入：") + QFileInfo(plain[1]).fileName();
    doc.lines = count.lines;
    const QString code =
        hemu::bills::BillService(dm).saveNew(hemu::bills::billKind(hemu::bills::KindId::Stocktake), doc);
    say(QStringLiteral("已生成盘点单（草稿）：%1，%2行商品（文件编码 %3）")
            .arg(code)
            .arg(count.lines.size())
            .arg(read.encoding));
    if (!missed.isEmpty()) {
        say(QStringLiteral("以下数据没有导入："));
        for (const QString& m : missed)
            say(m);
    }
    return 0;
}
