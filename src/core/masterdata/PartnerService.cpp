/*
 * Reads and writes partner rows in ZLCUSTOM and maps spreadsheet columns for bulk import. Each
 * write first checks a right and then runs in its own fb::Transaction on the Dm connection,
 * committing only at the end. insert and update build their shared column values through
 * partnerParams. Deletion and code changes walk the kUses and kRenames tables through the shared
 * keyInUse and renameKey helpers. check is meant to run before insert or update, while importSheet
 * validates every row and every width before it opens a transaction. PartnerImportMapping relies
 * on captions() and slot() keeping the same order.
 */
#include "core/masterdata/PartnerService.h"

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

// Where a partner's code is used, in the order the in-use test walks them.
const KeyColumn kUses[] = {{"BUSBILL", "CUSCODE"},   {"RKBILL", "CUSCODE"},    {"DBILL", "CUSCODE"},
                           {"INITMONEY", "CUSCODE"}, {"YSYFMONEY", "CUSCODE"}, {"SKFKBILL", "CUSCODE"}};
// Where a code change reaches, ZLCUSTOM itself last.
const KeyColumn kRenames[] = {{"BUSBILL", "CUSCODE"},    {"RKBILL", "CUSCODE"},    {"DBILL", "CUSCODE"},
                              {"INITMONEY", "CUSCODE"},  {"YSYFMONEY", "CUSCODE"}, {"SKFKBILL", "CUSCODE"},
                              {"CUSTOMPRICE", "CUSCODE"}};

// Only the six tables of kUses are tested. CUSTOMPRICE is not among them, so prices alone never
// block a deletion; remove deletes them together with the partner.
bool inUse(fb::Transaction& tx, const QString& code)
{
    return keyInUse(tx, kUses, code);
}

// An empty cell becomes a null QVariant, so an unfilled optional column is stored as NULL rather
// than as empty text. A cell holding only spaces is not empty and is stored as it is.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Column values shared by insert and update. CUSCODE, INPUTDATE and the balances are added by
// insert alone. The name and IMCODE are trimmed, while the other texts go in as typed. An empty
// state falls back to true, though check rejects it before this point. LASTDATE is the time of
// this call.
fb::Params partnerParams(const Partner& p, const QString& operMan)
{
    return {{QStringLiteral("CUSNAME"), p.name.trimmed()},
            {QStringLiteral("CUSMAN"), p.man},
            {QStringLiteral("CUSPHONE"), p.phone},
            {QStringLiteral("CUSADDR"), p.addr},
            {QStringLiteral("CUSFAX"), p.fax},
            {QStringLiteral("CUSEMAIL"), p.email},
            {QStringLiteral("CLASSID"), p.classId},
            {QStringLiteral("CUSURL"), p.url},
            {QStringLiteral("CUSBANK"), p.bank},
            {QStringLiteral("CUSACCNO"), p.accNo},
            {QStringLiteral("CUSTAXNO"), p.taxNo},
            {QStringLiteral("CUSNOTE"), p.note},
            {QStringLiteral("CUSSTATE"), p.state.value_or(true)},
            {QStringLiteral("LASTDATE"), nowText()},
            {QStringLiteral("OPERMAN"), operMan},
            {QStringLiteral("IMCODE"), p.imCode.trimmed()}};
}

} // namespace

// The order here must match the targets array in slot, because byHeaders and the mapping combos
// rely on caption i feeding slot(i).
QStringList PartnerImportMapping::captions()
{
    return {QStringLiteral("客户编码"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
            QStringLiteral("联系电话"), QStringLiteral("联系地址"), QStringLiteral("电子邮箱"),
            QStringLiteral("传真"),     QStringLiteral("网址"),     QStringLiteral("开户行"),
            QStringLiteral("税号"),     QStringLiteral("帐号"),     QStringLiteral("备注")};
}

int* PartnerImportMapping::slot(int comboIndex)
{
    int* targets[] = {&code, &name, &man, &phone, &addr, &email, &fax, &url, &bank, &tax, &bankNo, &note};
    // A negative or too large index gives nullptr. For example, slot(9) returns &tax and slot(12)
    // returns nullptr.
    return comboIndex < 0 || comboIndex >= int(std::size(targets)) ? nullptr : targets[comboIndex];
}

SheetTable PartnerImportMapping::templateTable()
{
    SheetTable t;
    t.headers = captions();
    // The twelve sample cells follow the caption order, so a filled-in template maps itself
    // through byHeaders.
    t.rows = {{QStringLiteral("K90001"), QStringLiteral("华南商贸有限公司"), QStringLiteral("王经理"),
               QStringLiteral("020-88886666"), QStringLiteral("广州市天河区天河路1号"),
               QStringLiteral("sales@example.com"), QStringLiteral("020-88886667"),
               QStringLiteral("www.example.com"), QStringLiteral("工商银行天河支行"),
               QStringLiteral("91440101000000000X"), QStringLiteral("6222000000000000001"),
               QStringLiteral("示例行，导入前请删除")}};
    return t;
}

PartnerImportMapping PartnerImportMapping::byHeaders(const SheetData& sheet)
{
    PartnerImportMapping m;
    const QStringList names = captions();
    // captions() and the targets in slot both hold twelve entries, so slot(i) is never null here.
    // Each field takes whatever columnIndex reports for its caption.
    for (int i = 0; i < names.size(); ++i)
        *m.slot(i) = sheet.columnIndex(names[i]);
    return m;
}

PartnerService::PartnerService(Dm& dm) : m_dm(dm) {}

// Stops at the first fault and names the form field to focus. The length test runs before the
// duplicate test, so an over-long code is reported without the duplicate lookup.
std::optional<FieldFault> PartnerService::check(const Partner& p, bool isNew, bool autoCode) const
{
    if (p.code.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtCode"), QStringLiteral("编码不能为空。")};
    if (p.name.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtName"), QStringLiteral("名称不能为空。")};
    // An empty optional means no state was chosen. Likewise, a classId of 0 or below means no
    // class was chosen.
    if (!p.state)
        return FieldFault{QStringLiteral("cbbState"), QStringLiteral("使用状态不能为空。")};
    if (p.classId <= 0)
        return FieldFault{QStringLiteral("edtClass"), QStringLiteral("所属分类不能为空。")};
    // Builds one TextValue from column, value, caption and form field. The caption is read as
    // UTF-8 because it holds Chinese text; the column and field names are Latin-1.
    auto v = [](const char* column, const QString& text, const char* caption, const char* field) {
        return TextValue{QString::fromLatin1(column), text, QString::fromUtf8(caption),
                         QString::fromLatin1(field)};
    };
    // firstTooLong gets each value with its ZLCUSTOM column. A result carries the field to focus
    // and the message to show, and both become the fault.
    if (const auto t = firstTooLong(
            m_dm, QStringLiteral("ZLCUSTOM"),
            {v("CUSCODE", p.code, "编码", "edtCode"), v("CUSNAME", p.name, "名称", "edtName"),
             v("CUSMAN", p.man, "联系人", "edtMan"), v("CUSPHONE", p.phone, "电话", "edtPhone"),
             v("CUSFAX", p.fax, "传真", "edtFax"), v("CUSEMAIL", p.email, "电子邮箱", "edtEmail"),
             v("CUSADDR", p.addr, "联系地址", "edtAddr"), v("CUSURL", p.url, "企业网址", "edtUrl"),
             v("CUSBANK", p.bank, "开户行", "edtBank"), v("CUSACCNO", p.accNo, "帐号", "edtAcc"),
             v("CUSTAXNO", p.taxNo, "税号", "edtTax"), v("IMCODE", p.imCode, "拼音", "edtIMCode"),
             v("CUSNOTE", p.note, "备注说明", "edtRemark")}))
        return FieldFault{t->field, t->message};
    // An automatic code is taken again when saving, so the one shown may already be gone.
    if (isNew && !autoCode && m_dm.haveValue(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"), p.code))
        return FieldFault{QStringLiteral("edtCode"), QStringLiteral("系统已存在相同的编码，请重新录入。")};
    return std::nullopt;
}

// p is taken by value because the write lambda reads it by reference, and insertWithCode may run
// that lambda again when a code is taken.
QString PartnerService::insert(Partner p, bool autoCode, const QString& operMan)
{
    requireRight(QStringLiteral("mmCustom"), QStringLiteral("btnAdd"), QStringLiteral("客户资料管理：新建"));
    // INPUTDATE is fixed once before any attempt, while LASTDATE comes from partnerParams on each
    // attempt.
    const QString now = nowText();
    // insertWithCode receives the typed code, the attempt limit (kAutoCodeAttempts, 8) and a code
    // generator. With autoCode, the generator is handed the code of the previous attempt. The
    // write lambda runs inside the transaction with the code chosen for that attempt.
    return insertWithCode(
        m_dm.connection(), autoCode, p.code, kAutoCodeAttempts,
        [this](const QString& previous) {
            // Automatic codes for ZlCustom.CusCode carry the prefix K.
            return nextAutoCode(m_dm, QStringLiteral("ZlCustom"), QStringLiteral("CusCode"),
                                QStringLiteral("K"), previous);
        },
        [&](fb::Transaction& tx, const QString& code) {
            fb::Params params = partnerParams(p, operMan);
            params.push_back({QStringLiteral("CUSCODE"), code});
            params.push_back({QStringLiteral("INPUTDATE"), now});
            // One zero Decimal bound as MONEY0 fills both YSMONEY and YFMONEY, so a new partner
            // starts with no advance balances.
            params.push_back({QStringLiteral("MONEY0"), QVariant::fromValue(Decimal())});
            fb::exec(
                tx,
                QStringLiteral(
                    "INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CUSMAN, CUSPHONE, CUSADDR, CUSFAX, CUSEMAIL, "
                    "CLASSID, CUSURL, CUSBANK, CUSACCNO, CUSTAXNO, CUSNOTE, CUSSTATE, INPUTDATE, LASTDATE, "
                    "YSMONEY, YFMONEY, OPERMAN, IMCODE) VALUES (:CUSCODE, :CUSNAME, :CUSMAN, :CUSPHONE, "
                    ":CUSADDR, :CUSFAX, :CUSEMAIL, :CLASSID, :CUSURL, :CUSBANK, :CUSACCNO, :CUSTAXNO, "
                    ":CUSNOTE, :CUSSTATE, :INPUTDATE, :LASTDATE, :MONEY0, :MONEY0, :OPERMAN, :IMCODE)"),
                params);
        });
}

// CUSCODE is only the row key here. A code change goes through renameCode, and INPUTDATE and the
// two balances are left as stored.
void PartnerService::update(const Partner& p, const QString& operMan)
{
    requireRight(QStringLiteral("mmCustom"), QStringLiteral("btnMod"), QStringLiteral("客户资料管理：修改"));
    fb::Transaction tx(m_dm.connection());
    fb::Params params = partnerParams(p, operMan);
    params.push_back({QStringLiteral("CUSCODE"), p.code});
    fb::exec(tx,
             QStringLiteral("UPDATE ZLCUSTOM SET CUSNAME=:CUSNAME, CUSMAN=:CUSMAN, CUSPHONE=:CUSPHONE, "
                            "CUSADDR=:CUSADDR, CUSFAX=:CUSFAX, CUSEMAIL=:CUSEMAIL, CLASSID=:CLASSID, "
                            "CUSURL=:CUSURL, CUSBANK=:CUSBANK, CUSACCNO=:CUSACCNO, CUSTAXNO=:CUSTAXNO, "
                            "CUSNOTE=:CUSNOTE, CUSSTATE=:CUSSTATE, LASTDATE=:LASTDATE, OPERMAN=:OPERMAN, "
                            "IMCODE=:IMCODE WHERE CUSCODE=:CUSCODE"),
             params);
    tx.commit();
}

// Only row 0 of the result is read. CUSSTATE is read with toBool, so the returned state is never
// the empty choice.
std::optional<Partner> PartnerService::find(const QString& code) const
{
    const fb::ResultSet rs =
        fb::select(m_dm.connection(), QStringLiteral("SELECT * FROM ZLCUSTOM WHERE CUSCODE=:c"),
                   {{QStringLiteral("c"), code}});
    if (rs.isEmpty())
        return std::nullopt;
    // Each text field is read by column name from row 0.
    auto text = [&](const char* column) { return rs.value(0, QString::fromLatin1(column)).toString(); };
    Partner p;
    p.code = text("CUSCODE");
    p.name = text("CUSNAME");
    p.man = text("CUSMAN");
    p.phone = text("CUSPHONE");
    p.fax = text("CUSFAX");
    p.email = text("CUSEMAIL");
    p.addr = text("CUSADDR");
    p.url = text("CUSURL");
    p.bank = text("CUSBANK");
    p.accNo = text("CUSACCNO");
    p.taxNo = text("CUSTAXNO");
    p.note = text("CUSNOTE");
    p.imCode = text("IMCODE");
    p.classId = rs.value(0, QStringLiteral("CLASSID")).toInt();
    p.state = rs.value(0, QStringLiteral("CUSSTATE")).toBool();
    // The two balances are only read here. checkBalances compares them with the audited advances
    // and the receipts or payments drawn on them.
    p.ysMoney = fb::toDecimal(rs.value(0, QStringLiteral("YSMONEY")));
    p.yfMoney = fb::toDecimal(rs.value(0, QStringLiteral("YFMONEY")));
    return p;
}

RenameResult PartnerService::renameCode(const QString& oldCode, const QString& newCode)
{
    requireRight(QStringLiteral("mmCustom"), QStringLiteral("btnMod"), QStringLiteral("客户资料管理：修改"));
    // Unlike kUses, kRenames also reaches CUSTOMPRICE, so prices follow the partner to its new
    // code. renameKey changes ZLCUSTOM.CUSCODE last.
    return renameKey(m_dm.connection(), {"ZLCUSTOM", "CUSCODE"}, kRenames, oldCode, newCode);
}

bool PartnerService::isInUse(const QString& code) const
{
    // A read-only transaction suffices because the test only selects. remove repeats the test
    // inside its own write transaction rather than relying on this answer.
    fb::Transaction tx(m_dm.connection(), fb::Transaction::Mode::ReadOnly);
    const bool used = inUse(tx, code);
    tx.commit();
    return used;
}

PartnerService::DeleteResult PartnerService::remove(const QString& code)
{
    requireRight(QStringLiteral("mmCustom"), QStringLiteral("btnDel"), QStringLiteral("客户资料管理：删除"));
    fb::Transaction tx(m_dm.connection());
    // Returning InUse leaves before commit, so nothing is deleted.
    if (inUse(tx, code))
        return DeleteResult::InUse;
    // Customer prices are deleted first, then the partner row, and both deletions commit together.
    fb::exec(tx, QStringLiteral("DELETE FROM CUSTOMPRICE WHERE CUSCODE=:sCode"),
             {{QStringLiteral("sCode"), code}});
    fb::exec(tx, QStringLiteral("DELETE FROM ZLCUSTOM WHERE CUSCODE=:sCode"),
             {{QStringLiteral("sCode"), code}});
    tx.commit();
    return DeleteResult::Deleted;
}

void PartnerService::generateImCodes(const std::vector<std::pair<QString, QString>>& codeAndName)
{
    // writeImCodes does the work for ZLCUSTOM rows keyed by CUSCODE.
    writeImCodes(m_dm, {"ZLCUSTOM", "CUSCODE"}, codeAndName);
}

ImportOutcome PartnerService::importSheet(const SheetData& sheet, const PartnerImportMapping& m, int classId,
                                          bool state, const QString& operMan)
{
    // Here a missing right comes back as a refused outcome carrying the RightWithheld text,
    // instead of going through requireRight as the other writes do.
    if (!rightAllows(QStringLiteral("mmCustom"), QStringLiteral("btnAdd")))
        return ImportOutcome::refused(MessageKind::Warning,
                                      RightWithheld(QStringLiteral("客户资料管理：新建")).message());
    // One timestamp serves as both INPUTDATE and LASTDATE for every imported row.
    const QString now = nowText();
    // An unmapped column (negative index) reads as an empty cell, so an unmapped code or name
    // column fails the checks below on the first row.
    auto cell = [&](int row, int column) { return column < 0 ? QString() : sheet.cell(row, column); };
    auto text = [&](int row, int column) { return orNull(cell(row, column)); };

    // Every row is checked before anything is written, so a fault in the last row stops it all.
    for (int r = 0; r < int(sheet.rows.size()); ++r) {
        // Both checks run over all rows before anything is written. For example, three rows with a
        // blank code in the third return blankCode and write nothing.
        if (cell(r, m.code).trimmed().isEmpty())
            return ImportOutcome::blankCode();
        if (cell(r, m.name).trimmed().isEmpty())
            return ImportOutcome::refused(
                MessageKind::Warning,
                QStringLiteral("EXCEL文件中的客户名称列为空，不能导入。请填好EXCEL的客户名称列。"));
    }
    // Width checks also cover the whole sheet before the transaction opens. Each entry gives the
    // ZLCUSTOM column, the mapped sheet column and the caption for the message. IMCODE, made by
    // quickCode, is not in this list.
    if (const auto tooLong =
            firstTooLongInSheet(m_dm, QStringLiteral("ZLCUSTOM"), sheet,
                                {{QStringLiteral("CUSCODE"), m.code, QStringLiteral("客户编码")},
                                 {QStringLiteral("CUSNAME"), m.name, QStringLiteral("客户名称")},
                                 {QStringLiteral("CUSMAN"), m.man, QStringLiteral("联系人")},
                                 {QStringLiteral("CUSPHONE"), m.phone, QStringLiteral("联系电话")},
                                 {QStringLiteral("CUSADDR"), m.addr, QStringLiteral("联系地址")},
                                 {QStringLiteral("CUSEMAIL"), m.email, QStringLiteral("电子邮箱")},
                                 {QStringLiteral("CUSFAX"), m.fax, QStringLiteral("传真")},
                                 {QStringLiteral("CUSURL"), m.url, QStringLiteral("网址")},
                                 {QStringLiteral("CUSBANK"), m.bank, QStringLiteral("开户行")},
                                 {QStringLiteral("CUSTAXNO"), m.tax, QStringLiteral("税号")},
                                 {QStringLiteral("CUSACCNO"), m.bankNo, QStringLiteral("帐号")},
                                 {QStringLiteral("CUSNOTE"), m.note, QStringLiteral("备注")}}))
        return ImportOutcome::refused(MessageKind::Error, QStringLiteral("导入客户资料失败：") + *tooLong);
    // Only fb::DbError is caught. In that case the transaction is left without commit, so either
    // all rows of the sheet are stored or none are.
    try {
        fb::Transaction tx(m_dm.connection());
        // One statement is prepared once and rebound for each row. The placeholders p1 to p20
        // follow the column list, not the mapping order.
        fb::Query q(
            tx, QStringLiteral("insert into zlcustom(cuscode, cusname, cusaddr, cusphone, cusemail,cusurl, "
                               "cusfax, cusnote, cusbank, cusaccno, custaxno, cusstate, inputdate, "
                               "lastdate,operman, ysmoney, yfmoney, classid, cusman, imcode)values(:p1,:p2,"
                               ":p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10,:p11,:p12,:p13,:p14,:p15,:p16,:p17,:p18,"
                               ":p19,:p20)"));
        for (int r = 0; r < int(sheet.rows.size()); ++r) {
            // Code and name are stored trimmed. The optional columns keep their cell text, or NULL
            // through orNull.
            const QString name = cell(r, m.name).trimmed();
            q.bind(QStringLiteral("p1"), cell(r, m.code).trimmed())
                .bind(QStringLiteral("p2"), name)
                .bind(QStringLiteral("p3"), text(r, m.addr))
                .bind(QStringLiteral("p4"), text(r, m.phone))
                .bind(QStringLiteral("p5"), text(r, m.email))
                .bind(QStringLiteral("p6"), text(r, m.url))
                .bind(QStringLiteral("p7"), text(r, m.fax))
                .bind(QStringLiteral("p8"), text(r, m.note))
                .bind(QStringLiteral("p9"), text(r, m.bank))
                .bind(QStringLiteral("p10"), text(r, m.bankNo))
                .bind(QStringLiteral("p11"), text(r, m.tax))
                .bind(QStringLiteral("p12"), state)
                .bind(QStringLiteral("p13"), now)
                .bind(QStringLiteral("p14"), now)
                .bind(QStringLiteral("p15"), operMan)
                .bind(QStringLiteral("p16"), QVariant::fromValue(Decimal()))
                .bind(QStringLiteral("p17"), QVariant::fromValue(Decimal()))
                .bind(QStringLiteral("p18"), classId)
                .bind(QStringLiteral("p19"), text(r, m.man))
                .bind(QStringLiteral("p20"), quickCode(m_dm, QStringLiteral("ZLCUSTOM"), name));
            q.execute();
        }
        tx.commit();
    } catch (const fb::DbError& e) {
        return ImportOutcome::refused(MessageKind::Error, QStringLiteral("导客户资料失败：") + e.message());
    }
    // The count is every row of the sheet, because the loop either wrote each one or the function
    // returned earlier.
    return ImportOutcome::done(int(sheet.rows.size()));
}

} // namespace hemu::core
