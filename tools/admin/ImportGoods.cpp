/*
 * Implements import-goods. It parses the options and checks the local account set's file. It reads
 * the chosen or first worksheet and maps its columns by header. An administrator session then
 * opens the account set, the goods class is found or created, and GoodsService imports the sheet.
 * Each stage that fails prints one message and returns 1 before the next stage begins.
 */
#include "ImportGoods.h"

#include "AccountSetAccess.h"

#include <cstdio>

#include <QFileInfo>

#include "common/AppPaths.h"
#include "core/framework/ClassTree.h"
#include "core/framework/ExcelWorkbook.h"
#include "core/masterdata/GoodsService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"

namespace {

namespace core = hemu::core;
using hemu::AppPaths;

using hemu::admin::complain;
using hemu::admin::say;

QString usage()
{
    return QStringLiteral(
        "用法: hemu-admin --home DIR import-goods NAME FILE --class 分类 [--state 启用|停用] "
        "[--sheet 工作表]");
}

} // namespace

int runImportGoods(const QStringList& args)
{
    QString cls;
    QString state = QStringLiteral("启用");
    QString sheetName;
    QStringList plain;
    // Each flag takes the next argument, trimmed; anything else is positional. A flag as the last
    // argument is a usage error.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString* target = a == QLatin1String("--class")   ? &cls
                          : a == QLatin1String("--state") ? &state
                          : a == QLatin1String("--sheet") ? &sheetName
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
    // Exactly two positional arguments and a non-blank class are needed. State stays at its
    // default unless given, and must be one of the two words.
    if (plain.size() != 2 || cls.trimmed().isEmpty() ||
        (state != QStringLiteral("启用") && state != QStringLiteral("停用"))) {
        complain(usage());
        return 2;
    }
    const QString name = plain[0].trimmed();
    // A local account set is looked for before the workbook is read; a server's when it is opened.
    if (!AppPaths::isSafeFileName(name) ||
        (!hemu::admin::networkEdition() && !QFileInfo(AppPaths::accountSetFile(name)).isFile())) {
        complain(QStringLiteral("账套不存在：%1").arg(name));
        return 1;
    }

    core::SheetData sheet;
    try {
        const core::ExcelWorkbook book = core::ExcelWorkbook::open(plain[1]);
        const QStringList names = book.sheetNames();
        // Without --sheet the first sheet is used. An empty workbook is refused, and its message
        // shows an empty sheet name.
        if (names.isEmpty() || (!sheetName.isEmpty() && !names.contains(sheetName))) {
            complain(QStringLiteral("错误，工作表不存在：%1").arg(sheetName));
            return 1;
        }
        sheet = book.sheet(sheetName.isEmpty() ? names.first() : sheetName);
    } catch (const std::exception& e) {
        complain(QStringLiteral("错误，") + QString::fromUtf8(e.what()));
        return 1;
    }
    const core::GoodsImportMapping mapping = core::GoodsImportMapping::byHeaders(sheet);
    // Only the code and name columns are checked here, code first.
    if (mapping.code < 0) {
        complain(QStringLiteral("请选择商品编码对应的EXCEL列。"));
        return 1;
    }
    if (mapping.name < 0) {
        complain(QStringLiteral("请选择商品名称对应的EXCEL列。"));
        return 1;
    }

    hemu::admin::AdminSession session;
    // session.open is wrapped because the database layer reports failures by throwing DbError.
    try {
        if (const QString failure = session.open(name); !failure.isEmpty()) {
            complain(failure);
            return 1;
        }
    } catch (const hemu::fb::DbError& e) {
        complain(e.message());
        return 1;
    }
    hemu::Dm& dm = session.dm();

    int classId = 0;
    try {
        // The lookup runs in the goods class table. A class created by it is announced before the
        // import starts.
        const core::classtree::ClassFound found =
            core::classtree::findOrCreateForImport(dm.connection(), QStringLiteral("ZlSpClass"), cls);
        classId = found.id;
        if (found.created)
            say(QStringLiteral("分类【%1】不存在，已新建为顶级分类。").arg(cls.trimmed()));
    } catch (const hemu::fb::DbError& e) {
        complain(QStringLiteral("导入商品资料失败：") + e.message());
        return 1;
    }
    const core::GoodsImportResult r = core::GoodsService(dm).importSheet(
        sheet, mapping, classId, state == QStringLiteral("启用"), dm.userName);
    if (r.ok)
        say(r.message + QStringLiteral("（%1 行）").arg(r.inserted));
    else
        complain(r.message);
    return r.ok ? 0 : 1;
}
