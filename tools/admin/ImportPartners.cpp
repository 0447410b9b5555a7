/*
 * Implements import-partners and import-employees through one shared routine. parse collects NAME,
 * FILE and the options. run checks the state word, the account set and the worksheet, and asks a
 * per-command MappingCheck for a missing required column. It then opens an administrator session,
 * finds or creates the class in the given class table and passes the sheet to a per-command
 * Importer. The two commands differ only in usage text, class table, state words, required columns
 * and service.
 */
#include "ImportPartners.h"

#include "AccountSetAccess.h"

#include <cstdio>
#include <functional>

#include <QFileInfo>

#include "common/AppPaths.h"
#include "core/framework/ClassTree.h"
#include "core/framework/ExcelWorkbook.h"
#include "core/masterdata/EmployeeService.h"
#include "core/masterdata/PartnerService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"

namespace {

using hemu::AppPaths;
namespace core = hemu::core;

using hemu::admin::complain;
using hemu::admin::say;

// Raw option values from parse. state is empty when --state is not given, and run then picks the
// default.
struct Options
{
    QString name;
    QString file;
    QString cls;
    QString state;
    QString sheet;
};

/// NAME FILE and the options; false (after the usage line) when they do not fit.
bool parse(const QStringList& args, const QString& usage, Options* o)
{
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString* target = a == QLatin1String("--class")   ? &o->cls
                          : a == QLatin1String("--state") ? &o->state
                          : a == QLatin1String("--sheet") ? &o->sheet
                                                          : nullptr;
        // Values are stored as typed. Only the checks and messages trim them, so --sheet must
        // match a sheet name exactly.
        if (target) {
            if (i + 1 >= args.size()) {
                complain(usage);
                return false;
            }
            *target = args[++i];
        } else {
            plain << a;
        }
    }
    // Exactly two positional arguments and a non-blank class are needed. The name is trimmed, and
    // the file is kept as typed.
    if (plain.size() != 2 || o->cls.trimmed().isEmpty()) {
        complain(usage);
        return false;
    }
    o->name = plain[0].trimmed();
    o->file = plain[1];
    return true;
}

// On success, the inserted row count is appended to the service's message; 12 rows give "…（12 行）".
void report(const core::ImportOutcome& r)
{
    if (r.ok)
        say(r.message + QStringLiteral("（%1 行）").arg(r.inserted));
    else
        complain(r.message);
}

using Importer =
    std::function<core::ImportOutcome(hemu::Dm&, const core::SheetData&, int classId, bool state)>;
using MappingCheck = std::function<QString(const core::SheetData&)>;

// Returns 2 for argument errors and 1 for every later refusal or failure. missingColumn returns an
// empty string when all required columns are mapped, and import receives whether the state equals
// onText.
int run(const QStringList& args, const QString& usage, const QString& classTable, const QString& onText,
        const QString& offText, const MappingCheck& missingColumn, const Importer& import)
{
    Options o;
    if (!parse(args, usage, &o))
        return 2;
    // A blank or absent --state means onText, so import-employees defaults to 在职.
    const QString state = o.state.trimmed().isEmpty() ? onText : o.state.trimmed();
    if (state != onText && state != offText) {
        complain(usage);
        return 2;
    }
    // A local account set is looked for before the workbook is read; a server's when it is opened.
    if (!AppPaths::isSafeFileName(o.name) ||
        (!hemu::admin::networkEdition() && !QFileInfo(AppPaths::accountSetFile(o.name)).isFile())) {
        complain(QStringLiteral("账套不存在：%1").arg(o.name));
        return 1;
    }
    core::SheetData sheet;
    try {
        const core::ExcelWorkbook book = core::ExcelWorkbook::open(o.file);
        const QStringList names = book.sheetNames();
        // Without --sheet the first sheet is taken. A named sheet must match exactly, and an empty
        // workbook is refused.
        if (names.isEmpty() || (!o.sheet.isEmpty() && !names.contains(o.sheet))) {
            complain(QStringLiteral("错误，工作表不存在：%1").arg(o.sheet));
            return 1;
        }
        sheet = book.sheet(o.sheet.isEmpty() ? names.first() : o.sheet);
    } catch (const std::exception& e) {
        complain(QStringLiteral("错误，") + QString::fromUtf8(e.what()));
        return 1;
    }
    const QString missing = missingColumn(sheet);
    if (!missing.isEmpty()) {
        complain(missing);
        return 1;
    }

    hemu::admin::AdminSession session;
    if (const QString failure = session.open(o.name); !failure.isEmpty()) {
        complain(failure);
        return 1;
    }
    hemu::Dm& dm = session.dm();
    // A class that does not exist is made at the top level, as import-goods does.
    int classId = 0;
    try {
        const core::classtree::ClassFound found =
            core::classtree::findOrCreateForImport(dm.connection(), classTable, o.cls);
        classId = found.id;
        if (found.created)
            say(QStringLiteral("分类【%1】不存在，已新建为顶级分类。").arg(o.cls.trimmed()));
    } catch (const hemu::fb::DbError& e) {
        complain(e.message());
        return 1;
    }
    const core::ImportOutcome r = import(dm, sheet, classId, state == onText);
    report(r);
    return r.ok ? 0 : 1;
}

} // namespace

int cmdImportPartners(const QStringList& args)
{
    return run(
        args,
        QStringLiteral("用法: hemu-admin --home DIR import-partners NAME FILE --class 分类 [--state "
                       "启用|停用] [--sheet 工作表]"),
        QStringLiteral("ZLCUSTOMCLASS"), QStringLiteral("启用"), QStringLiteral("停用"),
        [](const core::SheetData& sheet) {
            // Reports the first missing column, code before name.
            const core::PartnerImportMapping m = core::PartnerImportMapping::byHeaders(sheet);
            if (m.code < 0)
                return QStringLiteral("请选择客户编码对应的EXCEL列。");
            if (m.name < 0)
                return QStringLiteral("请选择客户名称对应的EXCEL列。");
            return QString();
        },
        [](hemu::Dm& dm, const core::SheetData& sheet, int classId, bool state) {
            // The mapping is rebuilt from the headers, giving the same columns the check already
            // accepted.
            return core::PartnerService(dm).importSheet(sheet, core::PartnerImportMapping::byHeaders(sheet),
                                                        classId, state, dm.userName);
        });
}

int cmdImportEmployees(const QStringList& args)
{
    return run(
        args,
        QStringLiteral("用法: hemu-admin --home DIR import-employees NAME FILE --class 部门 [--state "
                       "在职|离职] [--sheet 工作表]"),
        QStringLiteral("ZLEMPLOYEECLASS"), QStringLiteral("在职"), QStringLiteral("离职"),
        [](const core::SheetData& sheet) {
            const core::EmployeeImportMapping m = core::EmployeeImportMapping::byHeaders(sheet);
            if (m.code < 0)
                return QStringLiteral("请选择工号对应的EXCEL列。");
            if (m.name < 0)
                return QStringLiteral("请选择姓名对应的EXCEL列。");
            // Employees also require a sex column, checked after code and name.
            if (m.sex < 0)
                return QStringLiteral("请选择性别对应的EXCEL列。");
            return QString();
        },
        [](hemu::Dm& dm, const core::SheetData& sheet, int classId, bool state) {
            return core::EmployeeService(dm).importSheet(sheet, core::EmployeeImportMapping::byHeaders(sheet),
                                                         classId, state, dm.userName);
        });
}
