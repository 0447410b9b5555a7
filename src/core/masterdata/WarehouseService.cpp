/*
 * Reads and writes warehouse rows of ZLCKINFO, keyed by the trimmed warehouse name. insert and
 * update share warehouseParams, and remove and renameName walk kUses and kRenames through keyInUse
 * and renameKey. Each write checks a right first and runs in its own transaction. setDefaultCk
 * writes the default warehouse to the settings file and then to Dm's in-memory settings.
 */
#include "core/masterdata/WarehouseService.h"

#include "common/AppPaths.h"
#include "common/TextUtil.h"
#include "core/admin/RightsCheck.h"
#include "core/framework/TextWidths.h"
#include "core/masterdata/MasterWrites.h"
#include "data/Dm.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"

namespace hemu::core {
namespace {

// Where a warehouse name is used, in the order the in-use test walks them.
// The source side of a transfer counts as well: deleting it would leave the transfer naming
// a warehouse that no longer exists.
const KeyColumn kUses[] = {{"BUSBILL", "CKNAME"}, {"LRBILL", "CKNAME"},   {"RKBILL", "CKNAME"},
                           {"DBILL", "CKNAME"},   {"PDBILL", "CKNAME"},   {"DBBILL", "INCK"},
                           {"DBBILL", "OUTCK"},   {"STOCKINFO", "CKNAME"}};
// Where a rename reaches, ZLCKINFO itself last.
const KeyColumn kRenames[] = {{"BUSBILL", "CKNAME"}, {"RKBILL", "CKNAME"},   {"LRBILL", "CKNAME"},
                              {"PDBILL", "CKNAME"},  {"DBILL", "CKNAME"},    {"DBBILL", "INCK"},
                              {"DBBILL", "OUTCK"},   {"STOCKINFO", "CKNAME"}};

// Eight columns are tested, including both sides of a transfer and STOCKINFO. A warehouse named
// only in STOCKINFO still counts as in use.
bool inUse(fb::Transaction& tx, const QString& name)
{
    return keyInUse(tx, kUses, name);
}

// The name and keeper are trimmed, and the rest go as typed. An empty state falls back to true,
// and LASTDATE is taken at this call.
fb::Params warehouseParams(const Warehouse& w, const QString& operMan)
{
    return {{QStringLiteral("CKNAME"), w.name.trimmed()}, {QStringLiteral("ADDR"), w.addr},
            {QStringLiteral("CKMAN"), w.man.trimmed()},   {QStringLiteral("CKPHONE"), w.phone},
            {QStringLiteral("CKNOTE"), w.note},           {QStringLiteral("CKSTATE"), w.state.value_or(true)},
            {QStringLiteral("OPERMAN"), operMan},         {QStringLiteral("LASTDATE"), nowText()}};
}

} // namespace

WarehouseService::WarehouseService(Dm& dm) : m_dm(dm) {}

fb::ResultSet WarehouseService::list() const
{
    // WHERE 1=1 filters nothing, so every warehouse row is returned with all its columns.
    return fb::select(m_dm.connection(), QStringLiteral("SELECT * FROM ZLCKINFO WHERE 1=1"));
}

// Returns the first fault so the dialog can focus it. The name's fault points at the field
// edtCode.
std::optional<FieldFault> WarehouseService::check(const Warehouse& w, bool isNew) const
{
    if (w.name.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtCode"), QStringLiteral("仓库名称不能为空。")};
    if (w.man.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtMan"), QStringLiteral("仓管员不能为空。")};
    if (!w.state)
        return FieldFault{QStringLiteral("cbbState"), QStringLiteral("请选择使用状态。")};
    auto v = [](const char* column, const QString& text, const char* caption, const char* field) {
        return TextValue{QString::fromLatin1(column), text, QString::fromUtf8(caption),
                         QString::fromLatin1(field)};
    };
    if (const auto t = firstTooLong(
            m_dm, QStringLiteral("ZLCKINFO"),
            {v("CKNAME", w.name, "仓库名称", "edtCode"), v("ADDR", w.addr, "所在位置", "edtAddr"),
             v("CKMAN", w.man, "仓管员", "edtMan"), v("CKPHONE", w.phone, "联系电话", "edtPhone"),
             v("CKNOTE", w.note, "备注说明", "edtNote")}))
        return FieldFault{t->field, t->message};
    // Duplicate names are only checked for a new record, because update never changes the name.
    if (isNew && m_dm.haveValue(QStringLiteral("zlckinfo"), QStringLiteral("ckname"), w.name))
        return FieldFault{QStringLiteral("edtCode"), QStringLiteral("已存在该仓库名称，请重新输入一个。")};
    return std::nullopt;
}

void WarehouseService::insert(const Warehouse& w, const QString& operMan)
{
    requireRight(QStringLiteral("mmCkInfo"), QStringLiteral("btnAdd"), QStringLiteral("仓库设置管理：新建"));
    fb::Transaction tx(m_dm.connection());
    fb::Params params = warehouseParams(w, operMan);
    // INPUTDATE comes from a second nowText call, separate from the LASTDATE taken in
    // warehouseParams.
    params.push_back({QStringLiteral("INPUTDATE"), nowText()});
    fb::exec(tx,
             QStringLiteral(
                 "INSERT INTO ZLCKINFO (CKNAME, ADDR, CKMAN, CKPHONE, CKNOTE, CKSTATE, OPERMAN, LASTDATE, "
                 "INPUTDATE) VALUES (:CKNAME, :ADDR, :CKMAN, :CKPHONE, :CKNOTE, :CKSTATE, :OPERMAN, "
                 ":LASTDATE, :INPUTDATE)"),
             params);
    tx.commit();
}

void WarehouseService::update(const Warehouse& w, const QString& operMan)
{
    requireRight(QStringLiteral("mmCkInfo"), QStringLiteral("btnMod"), QStringLiteral("仓库设置管理：修改"));
    fb::Transaction tx(m_dm.connection());
    // The row is found by the trimmed name from warehouseParams. CKNAME is not in the SET list, so
    // the name itself never changes here.
    fb::exec(tx,
             QStringLiteral("UPDATE ZLCKINFO SET ADDR=:ADDR, CKMAN=:CKMAN, CKPHONE=:CKPHONE, CKNOTE=:CKNOTE, "
                            "CKSTATE=:CKSTATE, OPERMAN=:OPERMAN, LASTDATE=:LASTDATE WHERE CKNAME=:CKNAME"),
             warehouseParams(w, operMan));
    tx.commit();
}

std::optional<Warehouse> WarehouseService::find(const QString& name) const
{
    const fb::ResultSet rs =
        fb::select(m_dm.connection(), QStringLiteral("SELECT * FROM ZLCKINFO WHERE CKNAME=:n"),
                   {{QStringLiteral("n"), name}});
    if (rs.isEmpty())
        return std::nullopt;
    Warehouse w;
    w.name = rs.value(0, QStringLiteral("CKNAME")).toString();
    w.addr = rs.value(0, QStringLiteral("ADDR")).toString();
    w.man = rs.value(0, QStringLiteral("CKMAN")).toString();
    w.phone = rs.value(0, QStringLiteral("CKPHONE")).toString();
    w.note = rs.value(0, QStringLiteral("CKNOTE")).toString();
    // The state read back is always set and never the empty choice.
    w.state = rs.value(0, QStringLiteral("CKSTATE")).toBool();
    return w;
}

bool WarehouseService::isInUse(const QString& name) const
{
    fb::Transaction tx(m_dm.connection(), fb::Transaction::Mode::ReadOnly);
    const bool used = inUse(tx, name);
    tx.commit();
    return used;
}

WarehouseService::DeleteResult WarehouseService::remove(const QString& name)
{
    requireRight(QStringLiteral("mmCkInfo"), QStringLiteral("btnDel"), QStringLiteral("仓库设置管理：删除"));
    fb::Transaction tx(m_dm.connection());
    if (inUse(tx, name))
        return DeleteResult::InUse;
    // Unlike partner deletion, no dependent rows are deleted here. An InUse result returns before
    // commit.
    fb::exec(tx, QStringLiteral("DELETE FROM ZLCKINFO WHERE CKNAME=:sName"),
             {{QStringLiteral("sName"), name}});
    tx.commit();
    return DeleteResult::Deleted;
}

RenameResult WarehouseService::renameName(const QString& oldName, const QString& newName)
{
    requireRight(QStringLiteral("mmCkInfo"), QStringLiteral("btnMod"), QStringLiteral("仓库设置管理：修改"));
    // kRenames holds the same eight columns as kUses, in another order. renameKey then changes
    // ZLCKINFO.CKNAME last.
    return renameKey(m_dm.connection(), {"ZLCKINFO", "CKNAME"}, kRenames, oldName, newName);
}

bool WarehouseService::setDefaultCk(const QString& name)
{
    // The name is trimmed before saving. The in-memory DefaultCK changes only after Settings::save
    // succeeds, so a failed write leaves the running setting as it was.
    const QString v = name.trimmed();
    if (!Settings::save(AppPaths::sysSetIni(), QStringLiteral("SysSet"), QStringLiteral("DefaultCk"), v))
        return false;
    m_dm.settings().DefaultCK = v;
    return true;
}

} // namespace hemu::core
