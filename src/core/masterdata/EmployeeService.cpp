/*
 * Validates, reads and writes employee rows of ZLEMPLOYEE, and brings employees in from
 * spreadsheets. employeeParams builds the columns that insert and update share; each of them adds
 * the code and runs in one transaction, and insert leaves choosing and retrying the code to
 * insertWithCode. EmployeeImportMapping ties sheet columns to fields by caption order. importSheet
 * uses that mapping in two passes: it checks every row and parses its date first, then inserts all
 * rows in a single transaction that commits only when every insert succeeds. insert, update and
 * remove check a right before writing; importSheet checks the add right and returns a refusal
 * instead of throwing.
 */
#include "core/masterdata/EmployeeService.h"

#include "common/AppPaths.h"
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

// Empty text becomes a null QVariant, so the column stores NULL rather than an empty string; the
// import uses this for optional cells.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// An invalid date, such as a default-constructed QDate, is stored as NULL.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The code is left out because each caller adds its own: the generated code, or the trimmed edited
// code. Name and quick-search code are trimmed, and the other texts go in as typed. LASTDATE is
// read on every call, so each insert attempt gets a fresh stamp.
fb::Params employeeParams(const Employee& e, const QString& operMan)
{
    // value_or(true) only matters for callers that skip check(), because check() refuses an unset
    // state.
    return {{QStringLiteral("CLASSID"), e.classId},
            {QStringLiteral("EMPNAME"), e.name.trimmed()},
            {QStringLiteral("EMPSEX"), e.sex},
            {QStringLiteral("EMPPHONE"), e.phone},
            {QStringLiteral("EMPADDR"), e.addr},
            {QStringLiteral("EMPINDATE"), dateOrNull(e.inDate)},
            {QStringLiteral("EMPSTATE"), e.state.value_or(true)},
            {QStringLiteral("EMPNOTE"), e.note},
            {QStringLiteral("OPERMAN"), operMan},
            {QStringLiteral("LASTDATE"), nowText()},
            {QStringLiteral("IMCODE"), e.imCode.trimmed()}};
}

} // namespace

// This order is the combo order and must match the targets array in slot(). Index 2 carries the 姓别
// spelling, which byHeaders also accepts as 性别.
QStringList EmployeeImportMapping::captions()
{
    return {QStringLiteral("工号"),     QStringLiteral("姓名"),     QStringLiteral("姓别"),
            QStringLiteral("联系电话"), QStringLiteral("联系地址"), QStringLiteral("入职日期"),
            QStringLiteral("备注")};
}

int* EmployeeImportMapping::slot(int comboIndex)
{
    // Indices 0 to 6 follow captions(); adding a caption without a target here would shift every
    // mapping after it.
    int* targets[] = {&code, &name, &sex, &phone, &addr, &date, &note};
    // A negative or past-the-end index, for example -1 for no selection or 7, gives nullptr.
    return comboIndex < 0 || comboIndex >= int(std::size(targets)) ? nullptr : targets[comboIndex];
}

SheetTable EmployeeImportMapping::templateTable()
{
    SheetTable t;
    t.headers = captions();
    // The template uses the 性别 header. byHeaders maps it only through its fallback, because the
    // exact caption match looks for 姓别.
    t.headers[2] = QStringLiteral("性别");
    t.rows = {{QStringLiteral("E90001"), QStringLiteral("张三"), QStringLiteral("男性"),
               QStringLiteral("13800000000"), QStringLiteral("广州市天河区"), QStringLiteral("2024-01-02"),
               QStringLiteral("示例行，导入前请删除")}};
    return t;
}

EmployeeImportMapping EmployeeImportMapping::byHeaders(const SheetData& sheet)
{
    EmployeeImportMapping m;
    const QStringList names = captions();
    // slot(i) is never null here because i stays within captions(). A caption the sheet lacks
    // keeps whatever columnIndex returns for it.
    for (int i = 0; i < names.size(); ++i)
        *m.slot(i) = sheet.columnIndex(names[i]);
    // 性别 is tried only when 姓别 was not found, so a sheet with both headers maps sex to the 姓别
    // column.
    if (m.sex < 0)
        m.sex = sheet.columnIndex(QStringLiteral("性别"));
    return m;
}

EmployeeService::EmployeeService(Dm& dm) : m_dm(dm) {}

// Returns the first fault in a fixed order so the dialog can focus the named control. Required
// fields come first, then widths. The duplicate-code lookup runs last and only for a new record
// with a typed code, because an automatic code is taken at save time.
std::optional<FieldFault> EmployeeService::check(const Employee& e, bool isNew, bool autoCode) const
{
    if (e.code.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtCode"), QStringLiteral("工号不能为空。")};
    if (e.name.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtName"), QStringLiteral("姓名不能为空。")};
    if (e.sex.trimmed().isEmpty())
        return FieldFault{QStringLiteral("cbbSex"), QStringLiteral("请选择性别。")};
    if (e.classId <= 0)
        return FieldFault{QStringLiteral("edtClass"), QStringLiteral("请选择所属分类。")};
    if (!e.state)
        return FieldFault{QStringLiteral("cbbState"), QStringLiteral("请选择职员状态。")};
    // Builds one TextValue from a column, the text, a UTF-8 caption and the control name.
    auto v = [](const char* column, const QString& text, const char* caption, const char* field) {
        return TextValue{QString::fromLatin1(column), text, QString::fromUtf8(caption),
                         QString::fromLatin1(field)};
    };
    // firstTooLong checks these texts against ZLEMPLOYEE's columns in this order; the first one it
    // reports becomes the fault, with its control name and message.
    if (const auto t = firstTooLong(
            m_dm, QStringLiteral("ZLEMPLOYEE"),
            {v("EMPCODE", e.code, "职员工号", "edtCode"), v("EMPNAME", e.name, "职员姓名", "edtName"),
             v("IMCODE", e.imCode, "拼音简码", "edtIMCode"), v("EMPSEX", e.sex, "职员性别", "cbbSex"),
             v("EMPPHONE", e.phone, "联系电话", "edtPhone"), v("EMPADDR", e.addr, "联系地址", "edtAddr"),
             v("EMPNOTE", e.note, "备注说明", "mmNote")}))
        return FieldFault{t->field, t->message};
    if (isNew && !autoCode && m_dm.haveValue(QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"), e.code))
        return FieldFault{QStringLiteral("edtCode"), QStringLiteral("系统已存在相同的工号。")};
    return std::nullopt;
}

// e is taken by value so the write lambda can read it on every attempt of insertWithCode.
// INPUTDATE comes from now, which is read once before any attempt.
QString EmployeeService::insert(Employee e, bool autoCode, const QString& operMan)
{
    requireRight(QStringLiteral("mmEmp"), QStringLiteral("btnAdd"), QStringLiteral("员工资料管理：新建"));
    const QString now = nowText();
    return insertWithCode(
        m_dm.connection(), autoCode, e.code, kAutoCodeAttempts,
        [this](const QString& previous) {
            return nextAutoCode(m_dm, QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"),
                                QStringLiteral("E"), previous);
        },
        [&](fb::Transaction& tx, const QString& code) {
            fb::Params params = employeeParams(e, operMan);
            params.push_back({QStringLiteral("EMPCODE"), code});
            params.push_back({QStringLiteral("INPUTDATE"), now});
            fb::exec(tx,
                     QStringLiteral(
                         "INSERT INTO ZLEMPLOYEE (CLASSID, EMPCODE, EMPNAME, EMPSEX, EMPPHONE, EMPADDR, "
                         "EMPINDATE, EMPSTATE, EMPNOTE, OPERMAN, LASTDATE, IMCODE, INPUTDATE) VALUES "
                         "(:CLASSID, :EMPCODE, :EMPNAME, :EMPSEX, :EMPPHONE, :EMPADDR, :EMPINDATE, "
                         ":EMPSTATE, :EMPNOTE, :OPERMAN, :LASTDATE, :IMCODE, :INPUTDATE)"),
                     params);
        });
}

// The row is found by oldCode, and EMPCODE is set to the trimmed edited code, so a code change
// happens in the same statement. If no row matches oldCode, nothing changes and the transaction
// still commits.
void EmployeeService::update(const QString& oldCode, const Employee& e, const QString& operMan)
{
    requireRight(QStringLiteral("mmEmp"), QStringLiteral("btnMod"), QStringLiteral("员工资料管理：修改"));
    fb::Transaction tx(m_dm.connection());
    fb::Params params = employeeParams(e, operMan);
    params.push_back({QStringLiteral("EMPCODE"), e.code.trimmed()});
    params.push_back({QStringLiteral("OLDCODE"), oldCode});
    fb::exec(tx,
             QStringLiteral("UPDATE ZLEMPLOYEE SET CLASSID=:CLASSID, EMPCODE=:EMPCODE, EMPNAME=:EMPNAME, "
                            "EMPSEX=:EMPSEX, EMPPHONE=:EMPPHONE, EMPADDR=:EMPADDR, EMPINDATE=:EMPINDATE, "
                            "EMPSTATE=:EMPSTATE, EMPNOTE=:EMPNOTE, OPERMAN=:OPERMAN, LASTDATE=:LASTDATE, "
                            "IMCODE=:IMCODE WHERE EMPCODE=:OLDCODE"),
             params);
    tx.commit();
}

// Reads row 0 of the result. EMPSTATE goes through toBool, so the returned state is always set.
std::optional<Employee> EmployeeService::find(const QString& code) const
{
    const fb::ResultSet rs =
        fb::select(m_dm.connection(), QStringLiteral("SELECT * FROM ZLEMPLOYEE WHERE EMPCODE=:c"),
                   {{QStringLiteral("c"), code}});
    if (rs.isEmpty())
        return std::nullopt;
    auto text = [&](const char* column) { return rs.value(0, QString::fromLatin1(column)).toString(); };
    Employee e;
    e.code = text("EMPCODE");
    e.name = text("EMPNAME");
    e.sex = text("EMPSEX");
    e.phone = text("EMPPHONE");
    e.addr = text("EMPADDR");
    e.note = text("EMPNOTE");
    e.imCode = text("IMCODE");
    e.inDate = rs.value(0, QStringLiteral("EMPINDATE")).toDate();
    e.classId = rs.value(0, QStringLiteral("CLASSID")).toInt();
    e.state = rs.value(0, QStringLiteral("EMPSTATE")).toBool();
    return e;
}

// Deletes by code with no in-use test. A missing code deletes nothing and the transaction still
// commits.
void EmployeeService::remove(const QString& code)
{
    requireRight(QStringLiteral("mmEmp"), QStringLiteral("btnDel"), QStringLiteral("员工资料管理：删除"));
    fb::Transaction tx(m_dm.connection());
    fb::exec(tx, QStringLiteral("DELETE FROM ZLEMPLOYEE WHERE EMPCODE=:sCode"),
             {{QStringLiteral("sCode"), code}});
    tx.commit();
}

void EmployeeService::generateImCodes(const std::vector<std::pair<QString, QString>>& codeAndName)
{
    writeImCodes(m_dm, {"ZLEMPLOYEE", "EMPCODE"}, codeAndName);
}

// The file is written first, and the in-memory setting changes only after that succeeds, so a
// failed save leaves both on the old name.
bool EmployeeService::setDefaultEmp(const QString& name)
{
    const QString v = name.trimmed();
    if (!Settings::save(AppPaths::sysSetIni(), QStringLiteral("SysSet"), QStringLiteral("DefaultEmp"), v))
        return false;
    m_dm.settings().DefaultEmp = v;
    return true;
}

ImportOutcome EmployeeService::importSheet(const SheetData& sheet, const EmployeeImportMapping& m,
                                           int classId, bool state, const QString& operMan)
{
    // The add right is checked without throwing, so a refusal comes back as an ordinary outcome.
    if (!rightAllows(QStringLiteral("mmEmp"), QStringLiteral("btnAdd")))
        return ImportOutcome::refused(MessageKind::Warning,
                                      RightWithheld(QStringLiteral("员工资料管理：新建")).message());
    const QString now = nowText();
    const QDate today = QDate::currentDate();
    // An unmapped column (negative index) reads as empty text, which text() then turns into NULL.
    auto cell = [&](int row, int column) { return column < 0 ? QString() : sheet.cell(row, column); };
    auto text = [&](int row, int column) { return orNull(cell(row, column)); };

    // Holds each row's date from the first pass for the inserts in the second pass.
    std::vector<QDate> dates(sheet.rows.size());
    // Every row is checked before anything is written, so a fault in the last row stops it all.
    for (int r = 0; r < int(sheet.rows.size()); ++r) {
        if (cell(r, m.code).trimmed().isEmpty())
            return ImportOutcome::blankCode();
        if (cell(r, m.name).trimmed().isEmpty())
            return ImportOutcome::refused(
                MessageKind::Warning, QStringLiteral("EXCEL文件中的姓名字段为空，不能导入。请填好EXCEL列。"));
        const QString d = cell(r, m.date).trimmed();
        // A blank date becomes today; otherwise sheetDate must return a valid date.
        dates[size_t(r)] = d.isEmpty() ? today : sheetDate(d);
        if (!dates[size_t(r)].isValid())
            return ImportOutcome::refused(
                MessageKind::Error, QStringLiteral("导入职员资料失败：") +
                                        QStringLiteral("第%1行的入职日期“%2”不是日期。").arg(r + 2).arg(d));
    }
    // Widths are checked over the whole sheet only after every row has passed the first pass, and
    // before any transaction opens.
    if (const auto tooLong =
            firstTooLongInSheet(m_dm, QStringLiteral("ZLEMPLOYEE"), sheet,
                                {{QStringLiteral("EMPCODE"), m.code, QStringLiteral("工号")},
                                 {QStringLiteral("EMPNAME"), m.name, QStringLiteral("姓名")},
                                 {QStringLiteral("EMPSEX"), m.sex, QStringLiteral("性别")},
                                 {QStringLiteral("EMPPHONE"), m.phone, QStringLiteral("联系电话")},
                                 {QStringLiteral("EMPADDR"), m.addr, QStringLiteral("联系地址")},
                                 {QStringLiteral("EMPNOTE"), m.note, QStringLiteral("备注")}}))
        return ImportOutcome::refused(MessageKind::Error, QStringLiteral("导入职员资料失败：") + *tooLong);
    try {
        // One transaction and one prepared statement serve all rows. A DbError from any row, such
        // as a code already present, is caught below and nothing is committed.
        fb::Transaction tx(m_dm.connection());
        fb::Query q(tx,
                    QStringLiteral("insert into zlemployee(empcode, empname, empsex, empphone, empaddr, "
                                   "empindate, empnote, empstate, operman, inputdate, lastdate, classid, "
                                   "imcode)values(:p1,:p2,:p3,:p4,:p5,:p6,:p7,:p8,:p9,:p10,:p11,:p12,:p13)"));
        for (int r = 0; r < int(sheet.rows.size()); ++r) {
            const QString name = cell(r, m.name).trimmed();
            // Code and name are trimmed, and sex is trimmed and then nulled when empty. Phone,
            // address and note go in untrimmed. State and classId are the same for every row.
            q.bind(QStringLiteral("p1"), cell(r, m.code).trimmed())
                .bind(QStringLiteral("p2"), name)
                .bind(QStringLiteral("p3"), orNull(cell(r, m.sex).trimmed()))
                .bind(QStringLiteral("p4"), text(r, m.phone))
                .bind(QStringLiteral("p5"), text(r, m.addr))
                .bind(QStringLiteral("p6"), dates[size_t(r)])
                .bind(QStringLiteral("p7"), text(r, m.note))
                .bind(QStringLiteral("p8"), state)
                .bind(QStringLiteral("p9"), operMan)
                .bind(QStringLiteral("p10"), now)
                .bind(QStringLiteral("p11"), now)
                .bind(QStringLiteral("p12"), classId)
                .bind(QStringLiteral("p13"), quickCode(m_dm, QStringLiteral("ZLEMPLOYEE"), name));
            q.execute();
        }
        tx.commit();
    } catch (const fb::DbError& e) {
        return ImportOutcome::refused(MessageKind::Error, QStringLiteral("导入职员资料失败：") + e.message());
    }
    // The count is every sheet row, since reaching this point means each one was inserted.
    return ImportOutcome::done(int(sheet.rows.size()));
}

} // namespace hemu::core
