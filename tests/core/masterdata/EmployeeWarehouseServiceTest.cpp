/*
 * Covers the employee and warehouse services on a test account. The tests exercise ordered field
 * checks, generated codes, edits that change the key, deletion, and the default employee and
 * warehouse settings in the system ini file. They also cover an all-or-nothing sheet import, the
 * employee list filters, warehouse use across bill and stock tables, and warehouse renames that
 * reach every table or none. Helpers build valid records so each case breaks one field, and
 * iniText reads the ini file raw to check how keys are spelled.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "common/Settings.h"
#include "core/framework/ClassTree.h"
#include "core/masterdata/EmployeeQueries.h"
#include "core/masterdata/EmployeeService.h"
#include "core/masterdata/MasterDataTestUtil.h"
#include "core/masterdata/WarehouseService.h"
#include "data/fb/DbError.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;
using test::countOf;
using test::execSql;

namespace {

// A valid employee dated 2023-05-04; cases clear one field to reach its check.
Employee employee(const QString& code, const QString& name, int classId)
{
    Employee e;
    e.code = code;
    e.name = name;
    e.sex = QStringLiteral("男性");
    e.classId = classId;
    e.inDate = QDate(2023, 5, 4);
    return e;
}

// A valid warehouse with a keeper set; the name is what duplicate checks and renames go by.
Warehouse warehouse(const QString& name)
{
    Warehouse w;
    w.name = name;
    w.man = QStringLiteral("张三");
    return w;
}

// Reads the ini file as UTF-8 text so tests can check the exact key line written.
QString iniText()
{
    QFile f(AppPaths::sysSetIni());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(EmployeeService, ChecksInTheirOrder)
{
    test::TestAccountSet set;
    EmployeeService svc(set.dm());
    svc.insert(employee(QStringLiteral("E1"), QStringLiteral("张三"), 1), false, QStringLiteral("admin"));
    Employee noSex = employee(QStringLiteral("E2"), QStringLiteral("李四"), 1);
    noSex.sex.clear();
    Employee noState = employee(QStringLiteral("E2"), QStringLiteral("李四"), 1);
    noState.state.reset();
    struct Case
    {
        Employee e;
        bool isNew;
        const char* field;
        const char* message;
    };
    // Checks run in order: code, name, sex, class (0 means none chosen), state, then duplicate
    // code; each case fails only at its own step.
    const Case cases[] = {
        {employee(QStringLiteral(""), QStringLiteral("x"), 1), true, "edtCode", "工号不能为空。"},
        {employee(QStringLiteral("E2"), QStringLiteral(" "), 1), true, "edtName", "姓名不能为空。"},
        {noSex, true, "cbbSex", "请选择性别。"},
        {employee(QStringLiteral("E2"), QStringLiteral("x"), 0), true, "edtClass", "请选择所属分类。"},
        {noState, true, "cbbState", "请选择职员状态。"},
        {employee(QStringLiteral("E1"), QStringLiteral("x"), 1), true, "edtCode", "系统已存在相同的工号。"},
        {employee(QStringLiteral("E1"), QStringLiteral("x"), 1), false, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // With the third argument false an empty code is a fault.
        const auto fault = svc.check(c.e, c.isNew, false);
        if (!c.field) {
            EXPECT_FALSE(fault.has_value());
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->field, QString::fromLatin1(c.field));
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
    }
}

TEST(EmployeeService, SaveEditDeleteAndAutomaticCodes)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    EmployeeService svc(set.dm());
    // An empty code with the second argument true asks for a generated code; the first is E00001.
    EXPECT_EQ(svc.insert(employee({}, QStringLiteral("张三"), 1), true, QStringLiteral("admin")),
              QStringLiteral("E00001"));
    auto other = set.openSecondConnection();
    // Another connection takes E00002 directly, so the next generated code skips it and is E00003.
    execSql(*other, QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME) VALUES ('E00002', 'x')"));
    EXPECT_EQ(svc.insert(employee({}, QStringLiteral("李四"), 1), true, QStringLiteral("admin")),
              QStringLiteral("E00003"));

    // The code of an employee can be changed by the edit itself; a taken code is refused.
    Employee e = *svc.find(QStringLiteral("E00003"));
    EXPECT_EQ(e.inDate, QDate(2023, 5, 4));
    // The old code E00003 identifies the row; the new code clashes with E00002 and the database
    // refuses it.
    e.code = QStringLiteral("E00002");
    EXPECT_THROW(svc.update(QStringLiteral("E00003"), e, QStringLiteral("admin")), fb::DbError);
    e.code = QStringLiteral("X9");
    e.state = false;
    // Moving to the free code X9 re-keys the row: the old code is gone and the state change came
    // with it.
    svc.update(QStringLiteral("E00003"), e, QStringLiteral("admin"));
    EXPECT_FALSE(svc.find(QStringLiteral("E00003")).has_value());
    EXPECT_EQ(svc.find(QStringLiteral("X9"))->state, std::optional<bool>(false));

    // An employee named on a bill can still be deleted; the bill keeps the name.
    execSql(c, QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLMAN) VALUES ('B1', '张三')"));
    // The bill naming the employee does not block removal, and its BILLMAN text is left as it was.
    svc.remove(QStringLiteral("E00001"));
    EXPECT_FALSE(svc.find(QStringLiteral("E00001")).has_value());
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE BILLMAN='张三'")), 1);

    // Takes code and name pairs and fills imCode for each code.
    svc.generateImCodes({{QStringLiteral("X9"), QStringLiteral("李四")}});
    EXPECT_EQ(svc.find(QStringLiteral("X9"))->imCode, QStringLiteral("LS"));
}

TEST(EmployeeService, DefaultHandlerIsWrittenAndReadBack)
{
    test::TestAccountSet set;
    EmployeeService svc(set.dm());
    // Blanks around the name are trimmed before storing.
    EXPECT_TRUE(svc.setDefaultEmp(QStringLiteral(" 张三 ")));
    EXPECT_TRUE(svc.setDefaultEmp(QStringLiteral("李四"))); // the second replaces the first
    // The value is checked three ways: in memory, as the raw key line, and by reloading the file.
    EXPECT_EQ(set.dm().settings().DefaultEmp, QStringLiteral("李四"));
    EXPECT_TRUE(iniText().contains(QStringLiteral("DefaultEmp=李四")));
    EXPECT_EQ(Settings::load(AppPaths::sysSetIni(), AppPaths::programDir()).DefaultEmp,
              QStringLiteral("李四"));
}

TEST(EmployeeService, ImportIsAllOrNothing)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    EmployeeService svc(set.dm());
    SheetData sheet;
    // The headers let byHeaders find the sex and date columns, at indices 2 and 3.
    sheet.columns = {QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                     QStringLiteral("入职日期")};
    sheet.rows = {
        {QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("男性"), QStringLiteral("2020-03-01")},
        {QStringLiteral("E2"), QStringLiteral("李四"), QStringLiteral("女性"), QStringLiteral("45000")},
        {QStringLiteral("E3"), QStringLiteral("王五"), QStringLiteral("男性"), {}}};
    const EmployeeImportMapping m = EmployeeImportMapping::byHeaders(sheet);
    EXPECT_EQ(m.sex, 2);
    EXPECT_EQ(m.date, 3);

    struct Bad
    {
        int row, column;
        const char* value;
        MessageKind kind;
        const char* message;
    };
    // Each case breaks one cell of a copy: row 2 is the third data row, sheet row 4 counting the
    // header, and the E1 case repeats the first row's code. Blank code, blank name, duplicate code
    // and a bad date give a tip, a warning and two errors.
    const Bad bads[] = {
        {2, 0, " ", MessageKind::Tip, "编码列有空值，不能导入，请打开EXCEL文件填写好编码列的内容。"},
        {2, 1, "", MessageKind::Warning, "EXCEL文件中的姓名字段为空，不能导入。请填好EXCEL列。"},
        {1, 0, "E1", MessageKind::Error, "导入职员资料失败："},
        {2, 3, "去年", MessageKind::Error, "导入职员资料失败：第4行的入职日期“去年”不是日期。"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.message);
        SheetData broken = sheet;
        broken.rows[size_t(b.row)][b.column] = QString::fromUtf8(b.value);
        const ImportOutcome r = svc.importSheet(broken, m, 3, true, QStringLiteral("admin"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, b.kind);
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(b.message))) << r.message.toStdString();
        // Every failure leaves ZLEMPLOYEE empty, so no earlier row of the sheet is kept.
        EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM ZLEMPLOYEE")), 0);
    }

    // E2 below shows the rows saved with class 3 and, with the fourth argument false, state false.
    const ImportOutcome ok = svc.importSheet(sheet, m, 3, false, QStringLiteral("admin"));
    ASSERT_TRUE(ok.ok) << ok.message.toStdString();
    // Dates come as text, as a serial day number (45000 is 2023-03-15), or empty, which becomes
    // today.
    EXPECT_EQ(svc.find(QStringLiteral("E1"))->inDate, QDate(2020, 3, 1));
    EXPECT_EQ(svc.find(QStringLiteral("E2"))->inDate, QDate(2023, 3, 15)); // a spreadsheet day number
    EXPECT_EQ(svc.find(QStringLiteral("E3"))->inDate, QDate::currentDate());
    EXPECT_EQ(svc.find(QStringLiteral("E2"))->sex, QStringLiteral("女性"));
    // imCode is generated from the name on import as well.
    EXPECT_EQ(svc.find(QStringLiteral("E2"))->imCode, QStringLiteral("LS"));
    EXPECT_EQ(svc.find(QStringLiteral("E2"))->classId, 3);
    EXPECT_EQ(svc.find(QStringLiteral("E2"))->state, std::optional<bool>(false));
}

TEST(EmployeeQueries, PickerShowsOnlyEmployedAndStateSearchReadsTheWords)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    EmployeeService svc(set.dm());
    svc.insert(employee(QStringLiteral("E1"), QStringLiteral("张三"), 1), false, QStringLiteral("admin"));
    Employee left = employee(QStringLiteral("E2"), QStringLiteral("张四"), 2);
    left.state = false;
    svc.insert(left, false, QStringLiteral("admin"));
    // Runs the list query for a filter and returns the codes in result order.
    auto codesOf = [&](const MasterFilter& f) {
        const ListQuery q = employeeListQuery(f);
        const fb::ResultSet rs = fb::select(c, q.sql(), q.params);
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, QStringLiteral("EMPCODE")).toString();
        return out;
    };
    // The picker keeps only employed staff, so E2, whose name also holds the keyword, is left out.
    MasterFilter picker;
    picker.onlyEnabled = true;
    picker.keyword = QStringLiteral("张");
    EXPECT_EQ(codesOf(picker), QStringList{QStringLiteral("E1")});
    // The state column is searched by its word: 离职 finds E2, and a word that is neither yields no
    // rows instead of all.
    MasterFilter state;
    state.searchColumn = QStringLiteral("EmpState");
    state.searchValue = QStringLiteral("离职");
    EXPECT_EQ(codesOf(state), QStringList{QStringLiteral("E2")});
    state.searchValue = QStringLiteral("unknown");
    EXPECT_TRUE(codesOf(state).isEmpty());
    MasterFilter dept;
    // classIds filters by class; E2 is in class 2.
    dept.classIds = {2};
    EXPECT_EQ(codesOf(dept), QStringList{QStringLiteral("E2")});
}

TEST(WarehouseService, ChecksAndDefaultWarehouseSpelling)
{
    test::TestAccountSet set;
    WarehouseService svc(set.dm());
    svc.insert(warehouse(QStringLiteral("主仓")), QStringLiteral("admin"));
    Warehouse noState = warehouse(QStringLiteral("二仓"));
    noState.state.reset();
    struct Case
    {
        Warehouse w;
        bool isNew;
        const char* field;
        const char* message;
    };
    // Check order: blank name (reported on edtCode), blank keeper, missing state, then a taken
    // name; blanks are trimmed, so the padded name clashes with the existing one.
    const Case cases[] = {
        {warehouse(QStringLiteral(" ")), true, "edtCode", "仓库名称不能为空。"},
        {[] {
             Warehouse w = warehouse(QStringLiteral("二仓"));
             w.man = QStringLiteral(" ");
             return w;
         }(),
         true, "edtMan", "仓管员不能为空。"},
        {noState, true, "cbbState", "请选择使用状态。"},
        {warehouse(QStringLiteral("主仓 ")), true, "edtCode", "已存在该仓库名称，请重新输入一个。"},
        {warehouse(QStringLiteral("主仓")), false, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto fault = svc.check(c.w, c.isNew);
        if (!c.field) {
            EXPECT_FALSE(fault.has_value());
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->field, QString::fromLatin1(c.field));
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
    }

    // The warehouse setting is written as "DefaultCk" and read back without regard to case.
    {
        // Removes the key first so the write below starts from a file without it.
        IniFile ini(AppPaths::sysSetIni());
        ini.removeKey(QStringLiteral("SysSet"), QStringLiteral("DefaultCK"));
        ASSERT_TRUE(ini.save());
    }
    // The key goes into the file as DefaultCk while settings expose DefaultCK, and loading matches
    // either spelling.
    EXPECT_TRUE(svc.setDefaultCk(QStringLiteral("主仓")));
    EXPECT_EQ(set.dm().settings().DefaultCK, QStringLiteral("主仓"));
    EXPECT_TRUE(iniText().contains(QStringLiteral("DefaultCk=主仓")));
    const Settings back = Settings::load(AppPaths::sysSetIni(), AppPaths::programDir());
    EXPECT_EQ(back.DefaultCK, QStringLiteral("主仓"));
    // A file that spells the key in capitals keeps its spelling and takes the new value.
    EXPECT_TRUE(svc.setDefaultCk(QStringLiteral("二仓")));
    // The fragment matches both spellings case-insensitively, so one hit means the second write
    // replaced the line instead of adding a key.
    EXPECT_EQ(iniText().count(QStringLiteral("efaultC"), Qt::CaseInsensitive), 1);
    EXPECT_EQ(Settings::load(AppPaths::sysSetIni(), AppPaths::programDir()).DefaultCK,
              QStringLiteral("二仓"));
}

TEST(WarehouseService, InUseTestCoversEveryBillAndBothSidesOfTransfers)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    WarehouseService svc(set.dm());
    struct Use
    {
        const char* table;
        const char* column;
        bool used;
    };
    // Every bill table by its warehouse column, both transfer columns of DBBILL and the stock
    // table; all count as uses.
    const Use uses[] = {{"BUSBILL", "CKNAME", true}, {"LRBILL", "CKNAME", true},   {"RKBILL", "CKNAME", true},
                        {"DBILL", "CKNAME", true},   {"PDBILL", "CKNAME", true},   {"DBBILL", "INCK", true},
                        {"DBBILL", "OUTCK", true},   {"STOCKINFO", "CKNAME", true}};
    int n = 0;
    for (const Use& u : uses) {
        SCOPED_TRACE(std::string(u.table) + "." + u.column);
        // A new warehouse for each use, so each check sees exactly one referencing row.
        const QString name = QStringLiteral("仓%1").arg(++n);
        svc.insert(warehouse(name), QStringLiteral("admin"));
        // STOCKINFO rows are keyed by goods code, the bill tables by bill code.
        const QString key = QString::fromLatin1(u.table) == QStringLiteral("STOCKINFO")
                                ? QStringLiteral("SPCODE")
                                : QStringLiteral("BILLCODE");
        execSql(c,
                QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:k, :n)")
                    .arg(QString::fromLatin1(u.table), key, QString::fromLatin1(u.column)),
                {{QStringLiteral("k"), QStringLiteral("B%1").arg(n)}, {QStringLiteral("n"), name}});
        // isInUse and remove agree, and remove reports InUse without deleting.
        EXPECT_EQ(svc.isInUse(name), u.used);
        EXPECT_EQ(svc.remove(name),
                  u.used ? WarehouseService::DeleteResult::InUse : WarehouseService::DeleteResult::Deleted);
    }
    // The message is compared character for character.
    EXPECT_EQ(WarehouseService::inUseMessage(), QStringLiteral("该仓库已使用，不有删除"));
}

TEST(WarehouseService, RenameReachesStockAndEveryBillOrNone)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    WarehouseService svc(set.dm());
    svc.insert(warehouse(QStringLiteral("旧仓")), QStringLiteral("admin"));
    svc.insert(warehouse(QStringLiteral("别仓")), QStringLiteral("admin"));
    for (const char* t : {"BUSBILL", "RKBILL", "LRBILL", "PDBILL", "DBILL"})
        execSql(c, QStringLiteral("INSERT INTO %1 (BILLCODE, CKNAME) VALUES ('B1', '旧仓')")
                       .arg(QString::fromLatin1(t)));
    // D1 leaves from the old warehouse and D2 arrives at it, so both transfer columns need
    // renaming.
    execSql(c, QStringLiteral("INSERT INTO DBBILL (BILLCODE, OUTCK, INCK) VALUES ('D1', '旧仓', '别仓')"));
    execSql(c, QStringLiteral("INSERT INTO DBBILL (BILLCODE, OUTCK, INCK) VALUES ('D2', '别仓', '旧仓')"));
    execSql(c, QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('旧仓', 'S1', 5)"));

    // Nine counts: the five bill tables, STOCKINFO and the ZLCKINFO master by CKNAME, then
    // DBBILL's INCK and OUTCK.
    auto where = [&](const QString& name) {
        QList<qint64> counts;
        for (const char* t : {"BUSBILL", "RKBILL", "LRBILL", "PDBILL", "DBILL", "STOCKINFO", "ZLCKINFO"})
            counts << countOf(
                c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CKNAME=:n").arg(QString::fromLatin1(t)),
                {{QStringLiteral("n"), name}});
        counts << countOf(c, QStringLiteral("SELECT COUNT(*) FROM DBBILL WHERE INCK=:n"),
                          {{QStringLiteral("n"), name}});
        counts << countOf(c, QStringLiteral("SELECT COUNT(*) FROM DBBILL WHERE OUTCK=:n"),
                          {{QStringLiteral("n"), name}});
        return counts;
    };
    // Before the rename the old name appears once in each of the nine places.
    const QList<qint64> everywhere{1, 1, 1, 1, 1, 1, 1, 1, 1};
    const QList<qint64> nowhere{0, 0, 0, 0, 0, 0, 0, 0, 0};

    // A blank new name is refused, and so is another warehouse's name.
    EXPECT_EQ(svc.renameName(QStringLiteral("旧仓"), QStringLiteral(" ")), RenameResult::Blank);
    EXPECT_EQ(svc.renameName(QStringLiteral("旧仓"), QStringLiteral("别仓")), RenameResult::Exists);

    // The stock rows come after every bill table: a failure there must undo the bills too.
    test::failUpdatesOf(c, QStringLiteral("STOCKINFO"));
    EXPECT_THROW(svc.renameName(QStringLiteral("旧仓"), QStringLiteral("新仓")), fb::DbError);
    test::stopFailing(c);
    // Even the bill rows updated before STOCKINFO still carry the old name.
    EXPECT_EQ(where(QStringLiteral("旧仓")), everywhere);
    EXPECT_EQ(where(QStringLiteral("新仓")), nowhere);

    EXPECT_EQ(svc.renameName(QStringLiteral("旧仓"), QStringLiteral("新仓")), RenameResult::Renamed);
    EXPECT_EQ(where(QStringLiteral("新仓")), everywhere);
    EXPECT_EQ(where(QStringLiteral("旧仓")), nowhere);
    // The other warehouse keeps its own two transfer references, D1's INCK and D2's OUTCK.
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM DBBILL WHERE INCK='别仓' OR OUTCK='别仓'")), 2);
}
