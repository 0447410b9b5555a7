/*
 * Validates, reads and writes goods rows of ZLSPINFO, keeps the goods columns of STOCKINFO in
 * step, and imports goods from spreadsheets. goodsParams builds the column values for insert and
 * update, rounding prices to the price places and the stock limits to the count places of the
 * settings. Renaming walks the tables in kRenames so that a code changes everywhere in one go.
 * Deletion checks the tables in kUses and keeps a goods row while any of them references it. Each
 * public write runs in its own transaction, and the batch deletion repeats the single deletion
 * once per code.
 */
#include "core/masterdata/GoodsService.h"

#include <stdexcept>

#include "common/PinYinInitials.h"
#include "common/TextUtil.h"
#include "core/admin/RightsCheck.h"
#include "core/framework/TextWidths.h"
#include "core/masterdata/MasterWrites.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {
namespace {

// Turns a UTF-8 literal into a QString for the Chinese captions and messages.
QString str(const char* text)
{
    return QString::fromUtf8(text);
}

// Tables that hold goods codes in lines or stock, in the order the rename and the in-use test walk them.
const KeyColumn kRenames[] = {{"BUSBILL_2", "SPCODE"}, {"RKBILL_2", "SPCODE"}, {"LRBILL_2", "SPCODE"},
                              {"DBBILL_2", "SPCODE"},  {"DBILL_2", "SPCODE"},  {"CUSTOMPRICE", "SPCODE"},
                              {"PDBILL_2", "SPCODE"},  {"STOCKINFO", "SPCODE"}};
// These are the tables that block a deletion. CUSTOMPRICE appears only in the rename list, so
// inUse does not look at it.
const KeyColumn kUses[] = {{"BUSBILL_2", "SPCODE"}, {"RKBILL_2", "SPCODE"}, {"LRBILL_2", "SPCODE"},
                           {"PDBILL_2", "SPCODE"},  {"DBBILL_2", "SPCODE"}, {"DBILL_2", "SPCODE"},
                           {"STOCKINFO", "SPCODE"}};

// Runs inside the caller's transaction, so remove() can test and delete in the same one.
bool inUse(fb::Transaction& tx, const QString& code)
{
    return keyInUse(tx, kUses, code);
}

// The columns a save writes, prices and counts rounded to the places of the settings.
fb::Params goodsParams(const Goods& g, const Settings& s, const QString& operMan, const QString& lastDate)
{
    // SPCODE is included because update uses it as its WHERE key. Example: with two price places,
    // an out price of 3.456 is written rounded to two places.
    return {{QStringLiteral("SPCODE"), g.code},
            {QStringLiteral("SPSN"), g.sn},
            {QStringLiteral("SPNAME"), g.name},
            {QStringLiteral("SPKG"), g.kg},
            {QStringLiteral("SPPINPAI"), g.pinPai},
            {QStringLiteral("SPCOLOR"), g.color},
            {QStringLiteral("CLASSID"), g.classId},
            {QStringLiteral("SPDW"), g.dw},
            {QStringLiteral("SPOUTPRICE"), QVariant::fromValue(g.outPrice.rounded(s.pricePlaces()))},
            {QStringLiteral("SPINPRICE"), QVariant::fromValue(g.inPrice.rounded(s.pricePlaces()))},
            {QStringLiteral("SPHI"), QVariant::fromValue(g.hi.rounded(s.countPlaces()))},
            {QStringLiteral("SPLOW"), QVariant::fromValue(g.low.rounded(s.countPlaces()))},
            {QStringLiteral("SPNOTE"), g.note},
            {QStringLiteral("SPSTATE"), g.state},
            {QStringLiteral("LASTDATE"), lastDate},
            {QStringLiteral("OPERMAN"), operMan},
            {QStringLiteral("IMCODE"), g.imCode.trimmed()}};
}

} // namespace

// The order must match the targets array in byHeaders: code, barcode, name, spec, unit, out price,
// in price, note, brand, colour, upper limit, lower limit.
QStringList GoodsImportMapping::captions()
{
    return {str("商品编码"), str("商品条码"), str("商品名称"), str("规格型号"),
            str("计量单位"), str("送货单价"), str("成本单价"), str("备注"),
            str("品牌"),     str("颜色"),     str("库存上限"), str("库存下限")};
}

GoodsImportMapping GoodsImportMapping::byHeaders(const SheetData& sheet)
{
    GoodsImportMapping m;
    // Twelve targets match the twelve captions. The loop indexes this array by caption index, so
    // the two lists must stay the same length.
    int* targets[] = {&m.code,    &m.sn,   &m.name,   &m.kg,    &m.dw, &m.outPrice,
                      &m.inPrice, &m.note, &m.pinPai, &m.color, &m.hi, &m.low};
    const QStringList names = captions();
    for (int i = 0; i < names.size(); ++i)
        *targets[i] = sheet.columnIndex(names[i]);
    return m;
}

GoodsService::GoodsService(Dm& dm) : m_dm(dm) {}

// Required code, name and class come first, then widths. A goods row being edited stops there;
// only a new row is checked against existing codes, names and specs.
std::optional<GoodsFault> GoodsService::check(const Goods& goods, bool isNew, bool autoCode) const
{
    using F = GoodsFault::Field;
    if (goods.code.trimmed().isEmpty())
        return GoodsFault{F::Code, str("商品编码不能为空。")};
    if (goods.name.trimmed().isEmpty())
        return GoodsFault{F::Name, str("商品名称不能为空。")};
    if (goods.classId <= 0)
        return GoodsFault{F::Class, str("该商品所属类别不能为空。")};
    if (const auto t = firstTooLong(
            m_dm, QStringLiteral("ZLSPINFO"),
            {{QStringLiteral("SPCODE"), goods.code, str("商品编码"), QStringLiteral("edtCode")},
             {QStringLiteral("SPNAME"), goods.name, str("商品名称"), QStringLiteral("edtName")},
             {QStringLiteral("SPSN"), goods.sn, str("条形码"), QStringLiteral("edtSn")},
             {QStringLiteral("SPKG"), goods.kg, str("商品规格"), QStringLiteral("edtKG")},
             {QStringLiteral("SPPINPAI"), goods.pinPai, str("品牌名称"), QStringLiteral("edtPinPai")},
             {QStringLiteral("SPCOLOR"), goods.color, str("商品颜色"), QStringLiteral("edtColor")},
             {QStringLiteral("SPDW"), goods.dw, str("计量单位"), QStringLiteral("edtDW")},
             {QStringLiteral("IMCODE"), goods.imCode, str("拼音简码"), QStringLiteral("edtIMCode")},
             {QStringLiteral("SPNOTE"), goods.note, str("备注"), QStringLiteral("edtRemark")}}))
        return GoodsFault{F::Text, t->message, t->field};
    // Edits skip the uniqueness tests, so changing a name to one already in use is not refused
    // here.
    if (!isNew)
        return std::nullopt;
    // An automatic code is taken again when saving, so the one shown may already be gone.
    if (!autoCode && m_dm.haveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), goods.code))
        return GoodsFault{
            F::Code, str("注：商品编号具有唯一性，不能重复。系统已存在了相同的商品资料编码，请重新录入。")};
    // Name and spec uniqueness are optional and enabled by the SameSpName and SameSpKg settings. A
    // blank spec is never tested.
    if (m_dm.settings().SameSpName &&
        m_dm.haveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("SpName"), goods.name))
        return GoodsFault{F::Name, str("已存在相同商品名称， 不能录入。")};
    if (m_dm.settings().SameSpKg && !goods.kg.trimmed().isEmpty() &&
        m_dm.haveValue(QStringLiteral("ZlSpInfo"), QStringLiteral("SpKg"), goods.kg))
        return GoodsFault{F::Kg, str("已存在相同商品规格， 不能录入。")};
    return std::nullopt;
}

// Asks the database for the next S code. previous is the code whose insert just hit a unique-key
// conflict; it is empty on the first attempt.
QString GoodsService::nextAutoCode(const QString& previous) const
{
    QString code =
        m_dm.getAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"), QStringLiteral("S"));
    if (code.isEmpty())
        throw std::runtime_error(
            str("获取自动编码规则失效，请去掉自动编码选项并手工输入编码即可。").toStdString());
    // MAX() compares text, so past S99999 the same code comes back every time: count on from
    // the one that was just refused instead.
    if (!previous.isEmpty()) {
        bool okNew = false;
        bool okOld = false;
        const qint64 n = code.mid(1).toLongLong(&okNew);
        const qint64 p = previous.mid(1).toLongLong(&okOld);
        // Example: previous S99999 with the database offering S99999 again gives n <= p, so the
        // code becomes S100000. Previous S00041 with an offer that does not parse gives S00042,
        // padded to at least five digits. If previous itself does not parse, the offered code is
        // kept.
        if (okOld && (!okNew || n <= p))
            code = QStringLiteral("S") + QString::number(p + 1).rightJustified(5, QLatin1Char('0'));
    }
    return code;
}

// g is taken by value and copied on each attempt, so each attempt writes its own code without
// changing the input of the next.
QString GoodsService::insert(Goods g, bool autoCode, const QString& operMan)
{
    requireRight(QStringLiteral("mmSpInfo"), QStringLiteral("btnAdd"), QStringLiteral("商品资料管理：新建"));
    const Settings& s = m_dm.settings();
    const QString now = nowText();
    return insertWithCode(
        m_dm.connection(), autoCode, g.code, kAutoCodeAttempts,
        [this](const QString& previous) { return nextAutoCode(previous); },
        [&](fb::Transaction& tx, const QString& code) {
            Goods stored = g;
            stored.code = code;
            fb::Params params = goodsParams(stored, s, operMan, now);
            params.push_back({QStringLiteral("INPUTDATE"), now});
            fb::exec(
                tx,
                QStringLiteral(
                    "INSERT INTO ZLSPINFO (SPCODE, SPSN, SPNAME, SPKG, SPPINPAI, SPCOLOR, CLASSID, SPDW, "
                    "SPOUTPRICE, SPINPRICE, SPHI, SPLOW, SPNOTE, SPSTATE, INPUTDATE, LASTDATE, OPERMAN, "
                    "IMCODE) VALUES (:SPCODE, :SPSN, :SPNAME, :SPKG, :SPPINPAI, :SPCOLOR, :CLASSID, "
                    ":SPDW, :SPOUTPRICE, :SPINPRICE, :SPHI, :SPLOW, :SPNOTE, :SPSTATE, :INPUTDATE, "
                    ":LASTDATE, :OPERMAN, :IMCODE)"),
                params);
        });
}

// Updates by g.code, so the code cannot change here; renameCode does that. In the same
// transaction, name, spec, unit, barcode, brand and colour are copied into the STOCKINFO rows for
// that code so the two tables agree.
void GoodsService::update(Goods g, const QString& operMan)
{
    requireRight(QStringLiteral("mmSpInfo"), QStringLiteral("btnMod"), QStringLiteral("商品资料管理：修改"));
    const Settings& s = m_dm.settings();
    fb::Transaction tx(m_dm.connection());
    fb::exec(
        tx,
        QStringLiteral("UPDATE ZLSPINFO SET SPSN=:SPSN, SPNAME=:SPNAME, SPKG=:SPKG, SPPINPAI=:SPPINPAI, "
                       "SPCOLOR=:SPCOLOR, CLASSID=:CLASSID, SPDW=:SPDW, SPOUTPRICE=:SPOUTPRICE, "
                       "SPINPRICE=:SPINPRICE, SPHI=:SPHI, SPLOW=:SPLOW, SPNOTE=:SPNOTE, SPSTATE=:SPSTATE, "
                       "LASTDATE=:LASTDATE, OPERMAN=:OPERMAN, IMCODE=:IMCODE WHERE SPCODE=:SPCODE"),
        goodsParams(g, s, operMan, nowText()));
    fb::exec(tx,
             QStringLiteral("UPDATE STOCKINFO SET SPNAME=:SPNAME, SPKG=:SPKG, SPDW=:SPDW, SPSN=:SPSN, "
                            "SPPINPAI=:SPPINPAI, SPCOLOR=:SPCOLOR WHERE SPCODE=:SPCODE"),
             {{QStringLiteral("SPNAME"), g.name},
              {QStringLiteral("SPKG"), g.kg},
              {QStringLiteral("SPDW"), g.dw},
              {QStringLiteral("SPSN"), g.sn},
              {QStringLiteral("SPPINPAI"), g.pinPai},
              {QStringLiteral("SPCOLOR"), g.color},
              {QStringLiteral("SPCODE"), g.code}});
    tx.commit();
}

// Reads row 0 of the result. Decimals go through fb::toDecimal, and the state goes through toBool.
std::optional<Goods> GoodsService::find(const QString& code) const
{
    const fb::ResultSet rs =
        fb::select(m_dm.connection(), QStringLiteral("SELECT * FROM ZLSPINFO WHERE SPCODE=:c"),
                   {{QStringLiteral("c"), code}});
    if (rs.isEmpty())
        return std::nullopt;
    auto text = [&](const char* column) { return rs.value(0, str(column)).toString(); };
    auto dec = [&](const char* column) { return fb::toDecimal(rs.value(0, str(column))); };
    Goods g;
    g.code = text("SPCODE");
    g.sn = text("SPSN");
    g.name = text("SPNAME");
    g.kg = text("SPKG");
    g.pinPai = text("SPPINPAI");
    g.color = text("SPCOLOR");
    g.classId = rs.value(0, QStringLiteral("CLASSID")).toInt();
    g.dw = text("SPDW");
    g.inPrice = dec("SPINPRICE");
    g.outPrice = dec("SPOUTPRICE");
    g.hi = dec("SPHI");
    g.low = dec("SPLOW");
    g.note = text("SPNOTE");
    g.state = rs.value(0, QStringLiteral("SPSTATE")).toBool();
    g.imCode = text("IMCODE");
    return g;
}

// renameKey changes ZLSPINFO and every table in kRenames; each of its results maps one to one onto
// this class's own enum.
GoodsService::RenameResult GoodsService::renameCode(const QString& oldCode, const QString& newCode)
{
    requireRight(QStringLiteral("mmSpInfo"), QStringLiteral("btnMod"), QStringLiteral("商品资料管理：修改"));
    switch (renameKey(m_dm.connection(), {"ZLSPINFO", "SPCODE"}, kRenames, oldCode, newCode)) {
    case core::RenameResult::Blank:
        return RenameResult::Blank;
    case core::RenameResult::Exists:
        return RenameResult::CodeExists;
    case core::RenameResult::NotFound:
        return RenameResult::NotFound;
    case core::RenameResult::Renamed:
        break;
    }
    return RenameResult::Renamed;
}

// Opens a read-only transaction just for the test and commits it so nothing is left open.
bool GoodsService::isInUse(const QString& code) const
{
    fb::Transaction tx(m_dm.connection(), fb::Transaction::Mode::ReadOnly);
    const bool used = inUse(tx, code);
    tx.commit();
    return used;
}

// The in-use test and the delete share one transaction. Returning InUse leaves without committing.
GoodsService::DeleteResult GoodsService::remove(const QString& code)
{
    requireRight(QStringLiteral("mmSpInfo"), QStringLiteral("btnDel"), QStringLiteral("商品资料管理：删除"));
    fb::Transaction tx(m_dm.connection());
    if (inUse(tx, code))
        return DeleteResult::InUse;
    fb::exec(tx, QStringLiteral("DELETE FROM ZLSPINFO WHERE SPCODE=:c"), {{QStringLiteral("c"), code}});
    tx.commit();
    return DeleteResult::Deleted;
}

// Each code goes through remove() in its own transaction, so codes deleted before a database error
// stay deleted. On an error the loop stops, and the remaining codes appear in neither list. Codes
// in use are skipped and listed in inUse.
GoodsService::BatchDeleteResult GoodsService::removeMany(const QStringList& codes)
{
    requireRight(QStringLiteral("mmSpInfo"), QStringLiteral("btnDel"), QStringLiteral("商品资料管理：删除"));
    BatchDeleteResult result;
    for (const QString& code : codes) {
        try {
            if (remove(code) == DeleteResult::InUse)
                result.inUse << code;
            else
                result.deleted << code;
        } catch (const fb::DbError& e) {
            result.error = e.message();
            break;
        }
    }
    return result;
}

// The column name comes only from this switch, so %1 is always one of four fixed names. The value
// is converted to suit the field: a bool for state, a rounded decimal for the limits, an int for
// the class.
void GoodsService::setForCodes(BatchField field, const QVariant& value, const QStringList& codes)
{
    requireRight(QStringLiteral("mmSpInfo"), QStringLiteral("btnMod"), QStringLiteral("商品资料管理：修改"));
    QString column;
    QVariant v = value;
    switch (field) {
    case BatchField::State:
        column = QStringLiteral("SPSTATE");
        v = value.toBool();
        break;
    case BatchField::Hi:
        column = QStringLiteral("SPHI");
        v = QVariant::fromValue(fb::toDecimal(value).rounded(m_dm.settings().countPlaces()));
        break;
    case BatchField::Low:
        column = QStringLiteral("SPLOW");
        v = QVariant::fromValue(fb::toDecimal(value).rounded(m_dm.settings().countPlaces()));
        break;
    case BatchField::Class:
        column = QStringLiteral("CLASSID");
        v = value.toInt();
        break;
    }
    fb::Transaction tx(m_dm.connection());
    // One prepared statement is rebound for each code within one transaction. An empty list
    // commits without changes, and a code that is not found changes nothing.
    fb::Query q(tx, QStringLiteral("UPDATE ZLSPINFO SET %1=:v WHERE SPCODE=:c").arg(column));
    for (const QString& code : codes) {
        q.bind(QStringLiteral("v"), v).bind(QStringLiteral("c"), code);
        q.execute();
    }
    tx.commit();
}

void GoodsService::generateImCodes(const std::vector<std::pair<QString, QString>>& codeAndName)
{
    writeImCodes(m_dm, {"ZLSPINFO", "SPCODE"}, codeAndName);
}

// Unlike the employee import, rows are checked while inserting, inside the transaction. Any early
// return before the commit leaves all earlier rows unwritten.
GoodsImportResult GoodsService::importSheet(const SheetData& sheet, const GoodsImportMapping& m, int classId,
                                            bool state, const QString& operMan)
{
    if (!rightAllows(QStringLiteral("mmSpInfo"), QStringLiteral("btnAdd")))
        return ImportOutcome::refused(MessageKind::Warning,
                                      RightWithheld(QStringLiteral("商品资料管理：新建")).message());
    GoodsImportResult result;
    const Settings& s = m_dm.settings();
    const QString now = nowText();
    // An unmapped column reads as empty text.
    auto cell = [&](int row, int column) { return column < 0 ? QString() : sheet.cell(row, column); };
    // Text columns are stored untrimmed, and an empty cell is stored as NULL.
    auto text = [&](int row, int column) {
        const QString v = cell(row, column);
        return v.isEmpty() ? QVariant() : QVariant(v);
    };
    // A number column: 0 when not mapped or empty; text that is no number refuses the import.
    auto number = [&](int row, int column, int places, const QString& caption) -> std::optional<Decimal> {
        const QString v = cell(row, column).trimmed();
        if (v.isEmpty())
            return Decimal();
        const std::optional<Decimal> d = Decimal::parse(v);
        if (!d) {
            result.kind = MessageKind::Error;
            result.message = str("导入商品资料失败：") +
                             QStringLiteral("第%1行的%2“%3”不是数值。").arg(row + 2).arg(caption, v);
            return std::nullopt;
        }
        // Example: with two places, 12.345 comes back rounded to two places. A blank cell gives a
        // zero Decimal instead of a refusal.
        return d->rounded(places);
    };

    // The widths of all mapped text columns are checked before anything is written; the price and
    // limit columns are left to number().
    if (const auto tooLong = firstTooLongInSheet(m_dm, QStringLiteral("ZLSPINFO"), sheet,
                                                 {{QStringLiteral("SPCODE"), m.code, str("商品编码")},
                                                  {QStringLiteral("SPNAME"), m.name, str("商品名称")},
                                                  {QStringLiteral("SPSN"), m.sn, str("条形码")},
                                                  {QStringLiteral("SPKG"), m.kg, str("商品规格")},
                                                  {QStringLiteral("SPDW"), m.dw, str("计量单位")},
                                                  {QStringLiteral("SPPINPAI"), m.pinPai, str("品牌名称")},
                                                  {QStringLiteral("SPCOLOR"), m.color, str("商品颜色")},
                                                  {QStringLiteral("SPNOTE"), m.note, str("备注")}}))
        return ImportOutcome::refused(MessageKind::Error, str("导入商品资料失败：") + *tooLong);
    try {
        fb::Transaction tx(m_dm.connection());
        fb::Query q(
            tx, QStringLiteral("insert into zlspinfo(spcode, spname, sppinpai, spcolor, spkg, spsn,classid, "
                               "spdw, spinprice, spoutprice, spnote, inputdate, lastdate, operman, "
                               "spstate,splow, sphi, imcode)values(:p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10,"
                               ":p11,:p12,:p13,:p14,:p15,:p16,:p17,:p18)"));
        for (int r = 0; r < int(sheet.rows.size()); ++r) {
            const QString code = cell(r, m.code).trimmed();
            const QString name = cell(r, m.name).trimmed();
            if (code.isEmpty())
                return ImportOutcome::blankCode(); // the transaction rolls back
            if (name.isEmpty())
                return ImportOutcome::refused(
                    MessageKind::Warning, str("EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。"));
            // All four numbers are parsed before the test. When several fail, the message names
            // the last failing one, in the order in price, out price, lower limit, upper limit.
            // The row number is r + 2, so r = 1 is reported as row 3.
            const auto inPrice = number(r, m.inPrice, s.pricePlaces(), str("成本单价"));
            const auto outPrice = number(r, m.outPrice, s.pricePlaces(), str("送货单价"));
            const auto low = number(r, m.low, s.countPlaces(), str("库存下限"));
            const auto hi = number(r, m.hi, s.countPlaces(), str("库存上限"));
            // result already holds the error that number() set. Returning it leaves the
            // transaction uncommitted.
            if (!inPrice || !outPrice || !low || !hi)
                return result;
            q.bind(QStringLiteral("p1"), code)
                .bind(QStringLiteral("p2"), name)
                .bind(QStringLiteral("p3"), text(r, m.pinPai))
                .bind(QStringLiteral("p4"), text(r, m.color))
                .bind(QStringLiteral("p5"), text(r, m.kg))
                .bind(QStringLiteral("p6"), text(r, m.sn))
                .bind(QStringLiteral("p7"), classId)
                .bind(QStringLiteral("p8"), text(r, m.dw))
                .bind(QStringLiteral("p9"), QVariant::fromValue(*inPrice))
                .bind(QStringLiteral("p10"), QVariant::fromValue(*outPrice))
                .bind(QStringLiteral("p11"), text(r, m.note))
                .bind(QStringLiteral("p12"), now)
                .bind(QStringLiteral("p13"), now)
                .bind(QStringLiteral("p14"), operMan)
                .bind(QStringLiteral("p15"), state)
                .bind(QStringLiteral("p16"), QVariant::fromValue(*low))
                .bind(QStringLiteral("p17"), QVariant::fromValue(*hi))
                .bind(QStringLiteral("p18"), quickCode(m_dm, QStringLiteral("ZLSPINFO"), name));
            q.execute();
        }
        // Reached only after every row has been inserted, so the import commits all rows or none.
        tx.commit();
    } catch (const fb::DbError& e) {
        return ImportOutcome::refused(MessageKind::Error, str("导入商品资料失败：") + e.message());
    }
    return ImportOutcome::done(int(sheet.rows.size()));
}

} // namespace hemu::core
