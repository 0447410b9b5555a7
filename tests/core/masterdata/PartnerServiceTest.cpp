/*
 * Exercises PartnerService, the partner list query and CustomPriceService against a fresh account
 * database in each test. Partners are inserted through the service, then read with find, listed
 * through partnerListQuery, or counted with execSql and countOf from the shared helper header. To
 * make one statement of a multi-table change fail, several tests add an exception and a trigger,
 * then check that every table kept its rows. Each such trigger is dropped before the next call
 * that must succeed.
 */
#include <gtest/gtest.h>

#include "core/framework/ClassTree.h"
#include "core/masterdata/CustomPriceService.h"
#include "core/masterdata/PartnerQueries.h"
#include "core/masterdata/PartnerService.h"
#include "data/fb/DbError.h"
#include "core/masterdata/MasterDataTestUtil.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;
using test::countOf;
using test::execSql;

namespace {

// Every partner gets the same contact name; the picker test relies on this when it searches by
// contact.
Partner partner(const QString& code, const QString& name, int classId)
{
    Partner p;
    p.code = code;
    p.name = name;
    p.classId = classId;
    p.man = QStringLiteral("王经理");
    return p;
}

// Runs the whole list query with the parameters the ListQuery carries, without paging. Results
// come back in CUSCODE order.
QStringList codes(fb::Connection& c, const MasterFilter& f)
{
    const ListQuery q = partnerListQuery(f);
    const fb::ResultSet rs = fb::select(c, q.sql(), q.params);
    QStringList out;
    for (int r = 0; r < rs.size(); ++r)
        out << rs.value(r, QStringLiteral("CUSCODE")).toString();
    return out;
}

// Tables that refer to a partner by CUSCODE. The rename and in-use tests put one row in each.
const char* const kBillTables[] = {"BUSBILL", "RKBILL", "DBILL", "INITMONEY", "YSYFMONEY", "SKFKBILL"};

} // namespace

TEST(PartnerService, ChecksInTheirOrder)
{
    test::TestAccountSet set;
    PartnerService svc(set.dm());
    const int cls =
        classtree::insert(set.connection(), QStringLiteral("ZlCustomClass"), 0, QStringLiteral("客户"));
    svc.insert(partner(QStringLiteral("K1"), QStringLiteral("华南商贸"), cls), false,
               QStringLiteral("admin"));

    struct Case
    {
        Partner p;
        bool isNew, autoCode;
        const char* field;
        const char* message;
    };
    // state is an optional; resetting it leaves it empty, so the state check fires.
    Partner noState = partner(QStringLiteral("K2"), QStringLiteral("x"), cls);
    noState.state.reset();
    // 'K1 ' with a trailing space still hits K1. The same name is allowed, isNew false skips the
    // taken-code check, and autoCode true skips it too.
    const Case cases[] = {
        {partner(QStringLiteral(" "), QStringLiteral("x"), cls), true, false, "edtCode", "编码不能为空。"},
        {partner(QStringLiteral("K2"), QStringLiteral(" "), cls), true, false, "edtName", "名称不能为空。"},
        {noState, true, false, "cbbState", "使用状态不能为空。"},
        {partner(QStringLiteral("K2"), QStringLiteral("x"), 0), true, false, "edtClass",
         "所属分类不能为空。"},
        {partner(QStringLiteral("K1 "), QStringLiteral("x"), cls), true, false, "edtCode",
         "系统已存在相同的编码，请重新录入。"},
        // The same name twice is allowed; an edit keeps its own code; an automatic code is taken anew.
        {partner(QStringLiteral("K2"), QStringLiteral("华南商贸"), cls), true, false, nullptr, ""},
        {partner(QStringLiteral("K1"), QStringLiteral("x"), cls), false, false, nullptr, ""},
        {partner(QStringLiteral("K1"), QStringLiteral("x"), cls), true, true, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The fault's field is compared with the name of the widget to focus.
        const auto fault = svc.check(c.p, c.isNew, c.autoCode);
        // A null field marks a case where check must pass.
        if (!c.field) {
            EXPECT_FALSE(fault.has_value());
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->field, QString::fromLatin1(c.field));
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
    }
}

TEST(PartnerService, AutomaticCodesAreTakenAgainAtSaveTime)
{
    test::TestAccountSet set;
    PartnerService svc(set.dm());
    // Automatic partner codes start at K00001 on an empty table.
    EXPECT_EQ(svc.insert(partner({}, QStringLiteral("a"), 1), true, QStringLiteral("admin")),
              QStringLiteral("K00001"));

    // Another client stores the next code between opening the dialog and saving.
    auto other = set.openSecondConnection();
    // execSql commits on the second connection, so the service sees K00002 as taken.
    execSql(*other,
            QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CLASSID) VALUES ('K00002', 'x', 1)"));
    // insert returns K00003 although the partner carries K00002, and it stores the passed operator
    // in OPERMAN.
    EXPECT_EQ(
        svc.insert(partner(QStringLiteral("K00002"), QStringLiteral("b"), 1), true, QStringLiteral("op")),
        QStringLiteral("K00003"));

    const auto p = svc.find(QStringLiteral("K00003"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, QStringLiteral("b"));
    // A new partner's balances read back as a default Decimal.
    EXPECT_EQ(p->ysMoney, Decimal());
    EXPECT_EQ(p->yfMoney, Decimal());
    EXPECT_EQ(
        fb::scalar(set.connection(), QStringLiteral("SELECT OPERMAN FROM ZLCUSTOM WHERE CUSCODE='K00003'"))
            .toString(),
        QStringLiteral("op"));
    // A typed code that is taken is refused by the database, not replaced.
    EXPECT_THROW(
        svc.insert(partner(QStringLiteral("K00001"), QStringLiteral("c"), 1), false, QStringLiteral("op")),
        fb::DbError);
}

// update must keep YSMONEY and YFMONEY set outside the service, while saving the edited name,
// state and quick code.
TEST(PartnerService, EditKeepsAdvanceBalances)
{
    test::TestAccountSet set;
    PartnerService svc(set.dm());
    svc.insert(partner(QStringLiteral("K1"), QStringLiteral("华南商贸"), 1), false, QStringLiteral("admin"));
    execSql(set.connection(),
            QStringLiteral("UPDATE ZLCUSTOM SET YSMONEY=100, YFMONEY=7 WHERE CUSCODE='K1'"));
    Partner p = *svc.find(QStringLiteral("K1"));
    p.name = QStringLiteral("华南商贸有限公司");
    p.state = false;
    p.imCode = QStringLiteral("HNSMYXGS");
    svc.update(p, QStringLiteral("admin"));
    const Partner back = *svc.find(QStringLiteral("K1"));
    EXPECT_EQ(back.name, QStringLiteral("华南商贸有限公司"));
    EXPECT_EQ(back.state, std::optional<bool>(false));
    EXPECT_EQ(back.ysMoney, Decimal::fromInt(100));
    EXPECT_EQ(back.yfMoney, Decimal::fromInt(7));
}

TEST(PartnerService, RenameReachesEveryTableOrNone)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    PartnerService svc(set.dm());
    svc.insert(partner(QStringLiteral("OLD"), QStringLiteral("甲"), 1), false, QStringLiteral("admin"));
    svc.insert(partner(QStringLiteral("TAKEN"), QStringLiteral("乙"), 1), false, QStringLiteral("admin"));
    for (const char* t : kBillTables)
        execSql(c, QStringLiteral("INSERT INTO %1 (BILLCODE, CUSCODE) VALUES ('B1', 'OLD')")
                       .arg(QString::fromLatin1(t)));
    execSql(c,
            QStringLiteral("INSERT INTO CUSTOMPRICE (CUSCODE, SPCODE, SALEPRICE) VALUES ('OLD', 'S1', 3)"));

    // Partner renames use a namespace-level RenameResult, which reports a taken code as Exists.
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("  ")), RenameResult::Blank);
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("TAKEN")), RenameResult::Exists);

    // The customer prices are the last table before the partner itself: a failure there comes
    // after every bill table was changed, and still nothing may stay changed.
    test::failUpdatesOf(c, QStringLiteral("CUSTOMPRICE"));
    // The trigger makes the CUSTOMPRICE update throw; the counts below need the single OLD row in
    // every table afterwards.
    EXPECT_THROW(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("NEW")), fb::DbError);
    // The trigger must go before the next rename, which would otherwise fail the same way.
    test::stopFailing(c);
    for (const char* t :
         {"BUSBILL", "RKBILL", "DBILL", "INITMONEY", "YSYFMONEY", "SKFKBILL", "CUSTOMPRICE", "ZLCUSTOM"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(
            countOf(
                c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CUSCODE='OLD'").arg(QString::fromLatin1(t))),
            1);
    }

    // ' NEW ' is trimmed to NEW, the code the counts look for.
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral(" NEW ")), RenameResult::Renamed);
    for (const char* t :
         {"BUSBILL", "RKBILL", "DBILL", "INITMONEY", "YSYFMONEY", "SKFKBILL", "CUSTOMPRICE", "ZLCUSTOM"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(
            countOf(
                c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CUSCODE='NEW'").arg(QString::fromLatin1(t))),
            1);
        EXPECT_EQ(
            countOf(
                c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CUSCODE='OLD'").arg(QString::fromLatin1(t))),
            0);
    }
    // A code with no partner row gives NotFound instead of an exception.
    EXPECT_EQ(svc.renameCode(QStringLiteral("GONE"), QStringLiteral("G2")), RenameResult::NotFound);
}

TEST(PartnerService, PartnersInUseAreNeverDeletedAndPricesGoWithThePartner)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    PartnerService svc(set.dm());
    // Each table alone makes a partner "in use" — the opening balance included.
    for (const char* t : kBillTables) {
        SCOPED_TRACE(t);
        // The table name is part of the code, so each partner is referenced from exactly one
        // table.
        const QString code = QStringLiteral("P_") + QString::fromLatin1(t);
        svc.insert(partner(code, QStringLiteral("甲"), 1), false, QStringLiteral("admin"));
        // execSql binds :c to the code through the named parameter list.
        execSql(c,
                QStringLiteral("INSERT INTO %1 (BILLCODE, CUSCODE) VALUES ('B1', :c)")
                    .arg(QString::fromLatin1(t)),
                {{QStringLiteral("c"), code}});
        EXPECT_TRUE(svc.isInUse(code));
        EXPECT_EQ(svc.remove(code), PartnerService::DeleteResult::InUse);
        EXPECT_TRUE(svc.find(code).has_value());
    }
    EXPECT_EQ(PartnerService::inUseMessage(),
              QStringLiteral("该往来位已经开始使用，不能删除，如不使用请修改为停用状态。"));

    svc.insert(partner(QStringLiteral("FREE"), QStringLiteral("乙"), 1), false, QStringLiteral("admin"));
    // FREE and P_BUSBILL each get one price row, so the final count of 1 shows only FREE's prices
    // were removed.
    execSql(c,
            QStringLiteral("INSERT INTO CUSTOMPRICE (CUSCODE, SPCODE, SALEPRICE) VALUES ('FREE', 'S1', 3)"));
    execSql(c, QStringLiteral(
                   "INSERT INTO CUSTOMPRICE (CUSCODE, SPCODE, SALEPRICE) VALUES ('P_BUSBILL', 'S1', 3)"));

    // A failure deleting the partner row leaves its prices in place.
    c.executeImmediate(QStringLiteral("CREATE EXCEPTION E_KEEP 'keep'"));
    // This trigger refuses any delete from ZLCUSTOM, so remove fails on the partner row.
    c.executeImmediate(
        QStringLiteral("CREATE TRIGGER T_KEEP FOR ZLCUSTOM BEFORE DELETE AS BEGIN EXCEPTION E_KEEP; END"));
    // After the throw, FREE's price row is still there, so the price delete and the partner delete
    // share one transaction.
    EXPECT_THROW(svc.remove(QStringLiteral("FREE")), fb::DbError);
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE WHERE CUSCODE='FREE'")), 1);
    c.executeImmediate(QStringLiteral("DROP TRIGGER T_KEEP"));

    // With the trigger gone, the same call deletes the partner and its prices.
    EXPECT_EQ(svc.remove(QStringLiteral("FREE")), PartnerService::DeleteResult::Deleted);
    EXPECT_FALSE(svc.find(QStringLiteral("FREE")).has_value());
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE WHERE CUSCODE='FREE'")), 0);
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE")), 1);
}

TEST(PartnerService, ImportIsAllOrNothing)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    PartnerService svc(set.dm());
    SheetData sheet;
    sheet.columns = {QStringLiteral("客户编码"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
                     QStringLiteral("电话号码"), QStringLiteral("备注")};
    // The code ' K1 ' is trimmed on import; find(K1) below depends on this.
    sheet.rows = {
        {QStringLiteral(" K1 "), QStringLiteral("华南商贸"), QStringLiteral("王"), QStringLiteral("123"), {}},
        {QStringLiteral("K2"), QStringLiteral("北方公司"), {}, {}, QStringLiteral("老客户")}};
    PartnerImportMapping m = PartnerImportMapping::byHeaders(sheet);
    EXPECT_EQ(m.code, 0);
    EXPECT_EQ(m.man, 2);
    EXPECT_EQ(m.phone, -1); // "电话号码" is no caption of the combos
    EXPECT_EQ(m.note, 4);

    struct Bad
    {
        int row, column;
        MessageKind kind;
        const char* message;
    };
    // A blank code is a Tip and a blank name a Warning, each with this exact message and no rows
    // written.
    const Bad bads[] = {
        {1, 0, MessageKind::Tip, "编码列有空值，不能导入，请打开EXCEL文件填写好编码列的内容。"},
        {1, 1, MessageKind::Warning, "EXCEL文件中的客户名称列为空，不能导入。请填好EXCEL的客户名称列。"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.message);
        SheetData broken = sheet;
        // Two spaces count as blank in both columns.
        broken.rows[size_t(b.row)][b.column] = QStringLiteral("  ");
        // The third argument is the class for every row (5 is read back below) and the fourth is
        // the state.
        const ImportOutcome r = svc.importSheet(broken, m, 5, true, QStringLiteral("admin"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, b.kind);
        EXPECT_EQ(r.message, QString::fromUtf8(b.message));
        EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM ZLCUSTOM")), 0);
    }

    // A duplicate code in the sheet: the database refuses the second row and nothing stays.
    SheetData dup = sheet;
    // Both rows now carry K1; the second insert fails and the first is rolled back with it.
    dup.rows[1][0] = QStringLiteral("K1");
    const ImportOutcome d = svc.importSheet(dup, m, 5, true, QStringLiteral("admin"));
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.kind, MessageKind::Error);
    // Database errors are reported as a fixed prefix followed by the details.
    EXPECT_TRUE(d.message.startsWith(QStringLiteral("导客户资料失败："))) << d.message.toStdString();
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM ZLCUSTOM")), 0);

    // State false is passed here and reads back as false from find.
    const ImportOutcome ok = svc.importSheet(sheet, m, 5, false, QStringLiteral("admin"));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.message, QStringLiteral("本次导入操作已完成。"));
    // inserted counts the rows stored: both sheet rows.
    EXPECT_EQ(ok.inserted, 2);
    const Partner k1 = *svc.find(QStringLiteral("K1"));
    EXPECT_EQ(k1.name, QStringLiteral("华南商贸"));
    EXPECT_EQ(k1.classId, 5);
    EXPECT_EQ(k1.state, std::optional<bool>(false));
    // The quick code is built from the name during import: 华南商贸 gives HNSM.
    EXPECT_EQ(k1.imCode, QStringLiteral("HNSM"));
    EXPECT_EQ(k1.ysMoney, Decimal());
    // Unmapped and empty cells are stored as null.
    EXPECT_EQ(countOf(c, QStringLiteral(
                             "SELECT COUNT(*) FROM ZLCUSTOM WHERE CUSNOTE IS NULL AND CUSPHONE IS NULL")),
              1);
    // K2's note cell was filled, which is why only one row has both note and phone null.
    EXPECT_EQ(svc.find(QStringLiteral("K2"))->note, QStringLiteral("老客户"));
}

TEST(PartnerQueries, ListSearchAndPicker)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    PartnerService svc(set.dm());
    // child sits under root, and other is a second root.
    const int root = classtree::insert(c, QStringLiteral("ZlCustomClass"), 0, QStringLiteral("客户"));
    const int child = classtree::insert(c, QStringLiteral("ZlCustomClass"), root, QStringLiteral("学校"));
    const int other = classtree::insert(c, QStringLiteral("ZlCustomClass"), 0, QStringLiteral("供应商"));
    Partner a = partner(QStringLiteral("K3"), QStringLiteral("O'Neil 贸易"), root);
    a.imCode = QStringLiteral("ONEILMY");
    svc.insert(a, false, QStringLiteral("admin"));
    Partner b = partner(QStringLiteral("K1"), QStringLiteral("第一中学"), child);
    b.phone = QStringLiteral("100%");
    svc.insert(b, false, QStringLiteral("admin"));
    Partner d = partner(QStringLiteral("K2"), QStringLiteral("停用商行"), other);
    d.state = false;
    svc.insert(d, false, QStringLiteral("admin"));

    MasterFilter all;
    EXPECT_EQ(codes(c, all), (QStringList{QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3")}));
    MasterFilter byClass;
    // The class filter takes an explicit list of ids, so both root and child are passed to include
    // K1.
    byClass.classIds = {root, child};
    EXPECT_EQ(codes(c, byClass), (QStringList{QStringLiteral("K1"), QStringLiteral("K3")}));

    MasterFilter search;
    search.searchColumn = QStringLiteral("CusName");
    search.searchValue = QStringLiteral("O'Neil");
    // The search is a contains match: O'Neil finds the full name with its quote. With exact set,
    // the whole value must match.
    EXPECT_EQ(codes(c, search), QStringList{QStringLiteral("K3")});
    search.exact = true;
    EXPECT_TRUE(codes(c, search).isEmpty());
    search.searchValue = QStringLiteral("O'Neil 贸易");
    EXPECT_EQ(codes(c, search), QStringList{QStringLiteral("K3")});
    MasterFilter percent;
    percent.searchColumn = QStringLiteral("CusPhone");
    percent.searchValue = QStringLiteral("0%");
    // The phone 100% contains 0% as written, so K1 is found.
    EXPECT_EQ(codes(c, percent), QStringList{QStringLiteral("K1")});
    // A column that is no search field of the window is ignored rather than spliced in.
    MasterFilter foreign;
    foreign.searchColumn = QStringLiteral("1=1 OR CUSCODE");
    foreign.searchValue = QStringLiteral("x");
    // The column text is not used, so all three partners come back.
    EXPECT_EQ(codes(c, foreign).size(), 3);

    // The picker: disabled partners never appear; the keyword looks in the quick code in any case.
    MasterFilter picker;
    picker.onlyEnabled = true;
    // K2 is disabled and so drops out.
    EXPECT_EQ(codes(c, picker), (QStringList{QStringLiteral("K1"), QStringLiteral("K3")}));
    // Lower-case oneil finds the quick code ONEILMY, so this match ignores case.
    picker.keyword = QStringLiteral("oneil");
    EXPECT_EQ(codes(c, picker), QStringList{QStringLiteral("K3")});
    picker.keyword = QStringLiteral("停用");
    // The disabled partner's own name still finds nothing in the picker.
    EXPECT_TRUE(codes(c, picker).isEmpty());
    picker.keyword = QStringLiteral("王经理");
    // The shared contact name finds both enabled partners.
    EXPECT_EQ(codes(c, picker).size(), 2);
}

TEST(CustomPriceService, PricesPerCustomerFallBackToTheSalesPrice)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    // Three goods with sales prices 10, 20 and 30, inserted directly with named parameters.
    for (const auto& [code, price] : {std::pair{"S1", "10"}, std::pair{"S2", "20"}, std::pair{"S3", "30"}})
        execSql(
            c, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPOUTPRICE) VALUES (:c, :c, :p)"),
            {{QStringLiteral("c"), QString::fromLatin1(code)},
             {QStringLiteral("p"), QVariant::fromValue(Decimal::fromString(QString::fromLatin1(price)))}});
    PartnerService partners(set.dm());
    partners.insert(partner(QStringLiteral("K1"), QStringLiteral("甲"), 1), false, QStringLiteral("admin"));
    partners.insert(partner(QStringLiteral("K2"), QStringLiteral("乙"), 1), false, QStringLiteral("admin"));

    CustomPriceService svc(set.dm());
    EXPECT_EQ(svc.customers().size(), 2u);
    // goods() gives one row per goods, with cusPrice starting at the sales price; rows[1] is S2 at
    // 20.
    std::vector<CustomPriceRow> rows = svc.goods();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].cusPrice, Decimal::fromInt(20));
    rows[1].cusPrice = Decimal::fromString(QStringLiteral("18.456"));
    // Saves every row for K1, and 18.456 is stored rounded to 18.46.
    svc.save(QStringLiteral("K1"), rows);
    // One row per goods, including the goods whose price equals the sales price.
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE WHERE CUSCODE='K1'")), 3);
    EXPECT_EQ(svc.priceFor(QStringLiteral("K1"), QStringLiteral("S2")),
              Decimal::fromString(QStringLiteral("18.46")));
    // K2 has no stored price, so priceFor returns an empty optional rather than the sales price.
    EXPECT_FALSE(svc.priceFor(QStringLiteral("K2"), QStringLiteral("S2")).has_value());

    // Saving again updates instead of adding rows.
    rows[1].cusPrice = Decimal::fromInt(17);
    svc.save(QStringLiteral("K1"), rows);
    // The table still holds three rows, all for K1, so the second save updated them.
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE")), 3);

    // Switching customers: K1 shows its prices, K2 the plain sales prices again.
    svc.applyPrices(QStringLiteral("K1"), rows);
    EXPECT_EQ(rows[1].cusPrice, Decimal::fromInt(17));
    // K2 has no stored prices, so rows[1] goes back to its sales price of 20.
    svc.applyPrices(QStringLiteral("K2"), rows);
    EXPECT_EQ(rows[1].cusPrice, Decimal::fromInt(20));

    // A failure midway leaves the customer's earlier prices.
    rows[0].cusPrice = Decimal::fromInt(1);
    c.executeImmediate(QStringLiteral("CREATE EXCEPTION E_KEEP 'keep'"));
    // The trigger fails only on the S3 update. The same save's change of S1 to 1 must be undone,
    // and S1 still reads 10.
    c.executeImmediate(QStringLiteral("CREATE TRIGGER T_KEEP FOR CUSTOMPRICE BEFORE UPDATE AS BEGIN IF "
                                      "(NEW.SPCODE = 'S3') THEN EXCEPTION E_KEEP; "
                                      "END"));
    EXPECT_THROW(svc.save(QStringLiteral("K1"), rows), fb::DbError);
    EXPECT_EQ(svc.priceFor(QStringLiteral("K1"), QStringLiteral("S1")), Decimal::fromInt(10));
    c.executeImmediate(QStringLiteral("DROP TRIGGER T_KEEP"));

    // remove drops every price row of K1, leaving the table empty.
    svc.remove(QStringLiteral("K1"));
    EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM CUSTOMPRICE")), 0);
}
