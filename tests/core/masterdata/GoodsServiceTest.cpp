/*
 * Exercises GoodsService and the goods list query against a fresh account database in each test.
 * Goods are inserted through the service, then read back with find or check, listed through
 * goodsListQuery, or counted with direct SQL. The helpers below build a Goods with over-precise
 * prices, commit one statement per transaction, read a scalar count, and collect the SPCODE values
 * that a filter returns. Some tests change set.dm().settings() between calls, and the results
 * change with them, so the service reads those flags on each call.
 */
#include <gtest/gtest.h>

#include "core/framework/ClassTree.h"
#include "core/framework/ListQuery.h"
#include "core/masterdata/GoodsQueries.h"
#include "core/masterdata/GoodsService.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;

namespace {

// outPrice 12.345 and hi 10.555 have more decimals than the account keeps, so rows saved from here
// show the rounding applied on save: 12.35 and 11 in AutomaticCodesAreTakenAgainAtSaveTime.
Goods goods(const QString& code, const QString& name, int classId, const QString& kg = {})
{
    Goods g;
    g.code = code;
    g.name = name;
    g.classId = classId;
    g.kg = kg;
    g.outPrice = Decimal::fromString(QStringLiteral("12.345"));
    g.hi = Decimal::fromString(QStringLiteral("10.555"));
    return g;
}

// Fetches one page of goodsListQuery(f), taking first rows after skip rows, and returns SPCODE in
// result order. The default of 1000 keeps a small test set on one page. The paging checks at the
// end pass first=2 with skip 0, 2 and 4.
QStringList codes(fb::Connection& c, const GoodsFilter& f, int first = 1000, int skip = 0)
{
    const fb::ResultSet rs = fetchPage(c, goodsListQuery(f), first, skip);
    QStringList out;
    for (int r = 0; r < rs.size(); ++r)
        out << rs.value(r, QStringLiteral("SPCODE")).toString();
    return out;
}

// Commits each set-up statement on its own, so the row is visible to the service's later
// transactions.
void exec(fb::Connection& c, const QString& sql)
{
    fb::Transaction tx(c);
    fb::exec(tx, sql);
    tx.commit();
}

// Reads the single value of a one-row result as a 64-bit number; it is used with SELECT COUNT(*)
// statements.
qint64 count(fb::Connection& c, const QString& sql)
{
    return fb::scalar(c, sql).toLongLong();
}

} // namespace

// The cases are listed in the order check reports faults: blank code, blank name, missing class,
// taken code, then the name and spec duplicates that the two account settings switch on.
TEST(GoodsService, ChecksInTheirOrderWithTheSettings)
{
    test::TestAccountSet set;
    test::ScriptedMessenger msg;
    GoodsService svc(set.dm());
    // Creates a class under root 0 in the ZlSpClass tree, so the goods below have a valid class
    // and each case fails only on its intended field.
    const int cls =
        classtree::insert(set.connection(), QStringLiteral("ZlSpClass"), 0, QStringLiteral("饮料"));
    // A1, with this name and the spec 500ml, is the stored row that the duplicate cases collide
    // with.
    svc.insert(goods(QStringLiteral("A1"), QStringLiteral("红茶"), cls, QStringLiteral("500ml")), false,
               QStringLiteral("admin"));

    // An empty field means check must return no fault; message then serves only as the trace
    // label.
    struct Case
    {
        Goods g;
        bool sameName, sameKg, autoCode;
        std::optional<GoodsFault::Field> field;
        const char* message;
    };
    // The code 'A1 ' has a trailing space and still counts as taken, so the code is trimmed before
    // the lookup. The same name passes while sameName is false and fails once it is true. A spec
    // of only spaces passes even with sameKg on.
    const Case cases[] = {
        {goods(QStringLiteral(" "), QStringLiteral("x"), cls), false, false, false, GoodsFault::Field::Code,
         "商品编码不能为空。"},
        {goods(QStringLiteral("B"), QStringLiteral(" "), cls), false, false, false, GoodsFault::Field::Name,
         "商品名称不能为空。"},
        {goods(QStringLiteral("B"), QStringLiteral("x"), 0), false, false, false, GoodsFault::Field::Class,
         "该商品所属类别不能为空。"},
        {goods(QStringLiteral("A1 "), QStringLiteral("x"), cls), false, false, false, GoodsFault::Field::Code,
         "注：商品编号具有唯一性，不能重复。系统已存在了相同的商品资料编码，请重新录入。"},
        // An automatic code is taken again at save time, so a taken one does not stop the save.
        {goods(QStringLiteral("A1"), QStringLiteral("x"), cls), false, false, true, std::nullopt, ""},
        {goods(QStringLiteral("B"), QStringLiteral("红茶"), cls), false, false, false, std::nullopt, ""},
        {goods(QStringLiteral("B"), QStringLiteral("红茶"), cls), true, false, false, GoodsFault::Field::Name,
         "已存在相同商品名称， 不能录入。"},
        {goods(QStringLiteral("B"), QStringLiteral("绿茶"), cls, QStringLiteral("500ml")), false, true, false,
         GoodsFault::Field::Kg, "已存在相同商品规格， 不能录入。"},
        {goods(QStringLiteral("B"), QStringLiteral("绿茶"), cls, QStringLiteral("  ")), false, true, false,
         std::nullopt, ""},
    };
    for (const Case& k : cases) {
        // Both flags are written for every case, so one case's settings never carry over into the
        // next.
        set.dm().settings().SameSpName = k.sameName;
        set.dm().settings().SameSpKg = k.sameKg;
        // isNew is true throughout the loop, and that is what lets the duplicate checks run.
        const auto fault = svc.check(k.g, true, k.autoCode);
        SCOPED_TRACE(k.message);
        // ASSERT ends the case here when fault and expectation disagree, before *k.field could be
        // read from an empty optional.
        ASSERT_EQ(fault.has_value(), k.field.has_value());
        if (fault) {
            EXPECT_EQ(fault->field, *k.field);
            EXPECT_EQ(fault->message, QString::fromUtf8(k.message));
        }
    }
    // Editing never runs the duplicate checks.
    set.dm().settings().SameSpName = true;
    // With isNew false, A1 with the taken name passes although SameSpName is true.
    EXPECT_FALSE(
        svc.check(goods(QStringLiteral("A1"), QStringLiteral("红茶"), cls), false, false).has_value());
}

// insert with autoCode true ignores the code on the Goods, stores the next free S-code, and
// returns the code it actually stored.
TEST(GoodsService, AutomaticCodesAreTakenAgainAtSaveTime)
{
    test::TestAccountSet set;
    GoodsService svc(set.dm());
    const int cls = classtree::insert(set.connection(), QStringLiteral("ZlSpClass"), 0, QStringLiteral("c"));
    // On an empty table, the first automatic code is S00001.
    EXPECT_EQ(svc.insert(goods({}, QStringLiteral("a"), cls), true, QStringLiteral("admin")),
              QStringLiteral("S00001"));

    // Another client stores the next code between opening the dialog and saving.
    auto other = set.openSecondConnection();
    {
        // The second connection commits before the next save, so the service sees S00002 as
        // already taken.
        fb::Transaction tx(*other);
        fb::exec(tx,
                 QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, CLASSID) VALUES ('S00002', 'x', 1)"));
        tx.commit();
    }
    // The Goods still carries S00002, as the dialog showed it, but insert returns S00003, the code
    // it really stored.
    EXPECT_EQ(
        svc.insert(goods(QStringLiteral("S00002"), QStringLiteral("b"), cls), true, QStringLiteral("admin")),
        QStringLiteral("S00003"));

    // Past S99999 MAX() keeps answering S100000; the save counts on instead of failing.
    exec(set.connection(),
         QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, CLASSID) VALUES ('S99999', 'x', 1)"));
    // With S99999 stored, two saves in a row give S100000 and then S100001, so the number keeps
    // growing past five digits.
    EXPECT_EQ(svc.insert(goods({}, QStringLiteral("c"), cls), true, QStringLiteral("admin")),
              QStringLiteral("S100000"));
    EXPECT_EQ(svc.insert(goods({}, QStringLiteral("d"), cls), true, QStringLiteral("admin")),
              QStringLiteral("S100001"));

    // S00001 was built by goods(), so its stored prices show the rounding: 12.345 to two places is
    // 12.35, and 10.555 to whole units is 11.
    const auto g = svc.find(QStringLiteral("S00001"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->outPrice, Decimal::fromString(QStringLiteral("12.35"))); // PriceSet 0.00
    EXPECT_EQ(g->hi, Decimal::fromString(QStringLiteral("11")));          // CountSet "0."
    // state reads back true for goods saved without setting it.
    EXPECT_TRUE(g->state);
}

// update copies the new name and unit into STOCKINFO rows with that code. renameCode trims the new
// code, reports blank or taken codes, and changes the code in every listed table within one
// transaction.
TEST(GoodsService, EditRefreshesStockCopiesAndRenameReachesEveryTableOrNone)
{
    test::TestAccountSet set;
    GoodsService svc(set.dm());
    auto& c = set.connection();
    svc.insert(goods(QStringLiteral("OLD"), QStringLiteral("红茶"), 1), false, QStringLiteral("admin"));
    svc.insert(goods(QStringLiteral("TAKEN"), QStringLiteral("绿茶"), 1), false, QStringLiteral("admin"));
    // One bill line in each detail table refers to OLD, so the rename must reach each of these
    // tables.
    for (const char* t : {"BUSBILL_2", "RKBILL_2", "LRBILL_2", "DBBILL_2", "DBILL_2", "PDBILL_2"})
        exec(c, QStringLiteral("INSERT INTO %1 (BILLCODE, SH, SPCODE) VALUES ('B1', 1, 'OLD')")
                    .arg(QString::fromUtf8(t)));
    // This stock row keeps its own copy of the name, which update must refresh.
    exec(c, QStringLiteral(
                "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY) VALUES ('主仓', 'OLD', '红茶', 5)"));
    exec(c, QStringLiteral("INSERT INTO CUSTOMPRICE (CUSCODE, SPCODE, SALEPRICE) VALUES ('K1', 'OLD', 3)"));

    // The dereference holds because OLD was inserted just above.
    Goods g = *svc.find(QStringLiteral("OLD"));
    g.name = QStringLiteral("大红袍");
    g.dw = QStringLiteral("盒");
    svc.update(g, QStringLiteral("admin"));
    // Joining name and unit into one string checks both copied fields with a single query.
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT SPNAME || '/' || SPDW FROM STOCKINFO")).toString(),
              QStringLiteral("大红袍/盒"));

    // Blank and taken codes come back as results rather than exceptions, and they change nothing.
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("  ")), GoodsService::RenameResult::Blank);
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("TAKEN")),
              GoodsService::RenameResult::CodeExists);

    // A failure halfway (the new code is too long for the stock table) leaves every table as it was.
    const QString tooLong(150, QLatin1Char('N'));
    // The 150-character code gets past the service's own checks and is refused by the database
    // with DbError. The BUSBILL_2 count and the find that follow show the earlier tables were
    // rolled back too.
    EXPECT_THROW(svc.renameCode(QStringLiteral("OLD"), tooLong), fb::DbError);
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2 WHERE SPCODE='OLD'")), 1);
    EXPECT_TRUE(svc.find(QStringLiteral("OLD")).has_value());

    // ' NEW ' is trimmed to NEW, which is the code the counts below look for.
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral(" NEW ")),
              GoodsService::RenameResult::Renamed);
    // Each table held exactly one OLD row, so after the rename each must hold one NEW row and none
    // with OLD.
    for (const char* t : {"BUSBILL_2", "RKBILL_2", "LRBILL_2", "DBBILL_2", "DBILL_2", "PDBILL_2", "STOCKINFO",
                          "CUSTOMPRICE", "ZLSPINFO"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(
            count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SPCODE='NEW'").arg(QString::fromUtf8(t))),
            1);
        EXPECT_EQ(
            count(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SPCODE='OLD'").arg(QString::fromUtf8(t))),
            0);
    }
}

// Each of the seven U goods is referenced from exactly one table, so every table must block
// deletion on its own.
TEST(GoodsService, GoodsInUseAreNeverDeleted)
{
    test::TestAccountSet set;
    GoodsService svc(set.dm());
    auto& c = set.connection();
    // Indexed by i below: U0 goes with BUSBILL_2 and U6 with STOCKINFO.
    const char* tables[] = {"BUSBILL_2", "RKBILL_2", "LRBILL_2", "PDBILL_2",
                            "DBBILL_2",  "DBILL_2",  "STOCKINFO"};
    QStringList all;
    for (int i = 0; i < 7; ++i) {
        const QString code = QStringLiteral("U%1").arg(i);
        svc.insert(goods(code, code, 1), false, QStringLiteral("admin"));
        const QString t = QString::fromUtf8(tables[i]);
        // STOCKINFO has no BILLCODE or SH column, so it gets its own insert statement.
        exec(
            c,
            t == QLatin1String("STOCKINFO")
                ? QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE) VALUES ('主仓', '%1')").arg(code)
                : QStringLiteral("INSERT INTO %1 (BILLCODE, SH, SPCODE) VALUES ('B', 1, '%2')").arg(t, code));
        all << code;
    }
    // FREE1 and FREE2 are referenced nowhere, so they can be deleted.
    svc.insert(goods(QStringLiteral("FREE1"), QStringLiteral("f"), 1), false, QStringLiteral("admin"));
    svc.insert(goods(QStringLiteral("FREE2"), QStringLiteral("f"), 1), false, QStringLiteral("admin"));

    for (const QString& code : all) {
        EXPECT_TRUE(svc.isInUse(code)) << code.toStdString();
        // remove reports InUse and keeps the row instead of throwing.
        EXPECT_EQ(svc.remove(code), GoodsService::DeleteResult::InUse);
    }
    EXPECT_EQ(svc.remove(QStringLiteral("FREE1")), GoodsService::DeleteResult::Deleted);

    // removeMany judges each code on its own. Used codes go to inUse in input order (U0 then U6),
    // the free code is deleted, and error stays empty.
    const auto r = svc.removeMany({QStringLiteral("U0"), QStringLiteral("FREE2"), QStringLiteral("U6")});
    EXPECT_EQ(r.deleted, QStringList{QStringLiteral("FREE2")});
    EXPECT_EQ(r.inUse, (QStringList{QStringLiteral("U0"), QStringLiteral("U6")}));
    EXPECT_TRUE(r.error.isEmpty());
    // 9 goods minus FREE1 and FREE2 leaves 7, exactly the U goods, so nothing in use was deleted.
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")), 7);
}

TEST(GoodsService, BatchChangesAndQuickCodes)
{
    test::TestAccountSet set;
    GoodsService svc(set.dm());
    auto& c = set.connection();
    svc.insert(goods(QStringLiteral("A"), QStringLiteral("办公用品"), 1), false, QStringLiteral("admin"));
    svc.insert(goods(QStringLiteral("B"), QStringLiteral("红茶 500ml"), 1), false, QStringLiteral("admin"));
    svc.insert(goods(QStringLiteral("C"), QStringLiteral("A4纸"), 1), false, QStringLiteral("admin"));
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    // setForCodes changes one field, and only for the listed codes A and B.
    svc.setForCodes(GoodsService::BatchField::State, false, ab);
    // Hi 7.6 is stored as 8, the same whole-unit rounding insert applies. Class takes a plain int
    // instead of a Decimal.
    svc.setForCodes(GoodsService::BatchField::Hi,
                    QVariant::fromValue(Decimal::fromString(QStringLiteral("7.6"))), ab);
    svc.setForCodes(GoodsService::BatchField::Low, QVariant::fromValue(Decimal::fromInt(2)), ab);
    svc.setForCodes(GoodsService::BatchField::Class, 9, ab);
    EXPECT_EQ(count(c, QStringLiteral(
                           "SELECT COUNT(*) FROM ZLSPINFO WHERE SPSTATE=FALSE AND SPHI=8 AND SPLOW=2 AND "
                           "CLASSID=9")),
              2);
    // C keeps state true and class 1, showing codes outside the list are left alone.
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE SPSTATE=TRUE AND CLASSID=1")), 1);

    // Takes pairs of code and name. The expected result keeps Latin letters and digits in upper
    // case and drops the space, so the second name gives HC500ML.
    svc.generateImCodes({{QStringLiteral("A"), QStringLiteral("办公用品")},
                         {QStringLiteral("B"), QStringLiteral("红茶 500ml")},
                         {QStringLiteral("C"), QStringLiteral("A4纸")}});
    // LIST over a subselect ordered by SPCODE joins the three quick codes in the order A, B, C.
    EXPECT_EQ(
        fb::scalar(c, QStringLiteral("SELECT LIST(IMCODE, ',') FROM (SELECT IMCODE FROM ZLSPINFO ORDER BY "
                                     "SPCODE)"))
            .toString(),
        QStringLiteral("BGYP,HC500ML,A4Z"));
}

// Any refused import must leave ZLSPINFO empty, even when earlier rows were valid. The message
// kind depends on which check refused it.
TEST(GoodsService, ImportIsAllOrNothing)
{
    test::TestAccountSet set;
    GoodsService svc(set.dm());
    auto& c = set.connection();
    SheetData sheet;
    sheet.columns = {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("送货单价"),
                     QStringLiteral("其它")};
    for (int i = 1; i <= 5; ++i)
        sheet.rows.push_back({QStringLiteral("X%1").arg(i), QStringLiteral("商品%1").arg(i),
                              QStringLiteral("1.005"), QString()});
    // byHeaders matches columns by caption. A caption absent from the sheet, such as the purchase
    // price, maps to -1.
    const GoodsImportMapping m = GoodsImportMapping::byHeaders(sheet);
    EXPECT_EQ(m.code, 0);
    EXPECT_EQ(m.name, 1);
    EXPECT_EQ(m.outPrice, 2);
    EXPECT_EQ(m.inPrice, -1);

    struct Case
    {
        int row, column;
        QString value;
        MessageKind kind;
        const char* message;
    };
    // Each case alters one cell of a copy. A blank name is a Warning and a missing code a Tip. A
    // code repeating X1 or a non-number price is an Error, whose message is a fixed prefix
    // followed by details, so only the prefix is compared.
    const Case refused[] = {
        {4, 1, QStringLiteral(" "), MessageKind::Warning,
         "EXCEL文件中的商品名称字段为空，不能导入。请填好EXCEL列。"},
        {2, 0, QString(), MessageKind::Tip, "编码列有空值，不能导入，请打开EXCEL文件填写好编码列的内容。"},
        {3, 0, QStringLiteral("X1"), MessageKind::Error, "导入商品资料失败："},
        {1, 2, QStringLiteral("abc"), MessageKind::Error, "导入商品资料失败："},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE(k.message);
        SheetData bad = sheet;
        // Rows index from 0, so row 4 is the fifth data row.
        bad.rows[size_t(k.row)][k.column] = k.value;
        // The third argument is the class for every imported row, and the fourth is the state
        // stored with them.
        const GoodsImportResult r = svc.importSheet(bad, m, 3, true, QStringLiteral("admin"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, k.kind);
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(k.message))) << r.message.toStdString();
        EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")), 0);
    }

    // This run passes state false, and the rows read back with SPSTATE false.
    const GoodsImportResult ok = svc.importSheet(sheet, m, 3, false, QStringLiteral("admin"));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.message, QStringLiteral("本次导入操作已完成。"));
    // All five rows take class 3 from the call. 1.005 is rounded to 1.01, the unmapped purchase
    // price is stored as 0, and SPSN stays null.
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO WHERE CLASSID=3 AND SPSTATE=FALSE AND "
                                      "SPOUTPRICE=1.01 AND SPINPRICE=0 AND SPSN IS NULL")),
              5);
    // The import also builds quick codes from the names: X1's name gives SP1.
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT IMCODE FROM ZLSPINFO WHERE SPCODE='X1'")).toString(),
              QStringLiteral("SP1"));
}

// The service refuses over-long text with a named fault in check and with a row-numbered message
// in import, using widths read from the database.
TEST(GoodsService, TextsLongerThanTheirColumnsAreRefusedByName)
{
    test::TestAccountSet set;
    GoodsService svc(set.dm());
    auto& c = set.connection();
    // Width lookup ignores the case of table and column names. A numeric column reports 0.
    EXPECT_EQ(set.dm().columnWidth(QStringLiteral("zlspinfo"), QStringLiteral("spname")), 200);
    EXPECT_EQ(set.dm().columnWidth(QStringLiteral("ZLSPINFO"), QStringLiteral("SPINPRICE")), 0);

    // The dialog's check names the field before the engine could refuse it.
    const QString longName(300, QChar(0x8336)); // 茶 × 300
    // check reports the Text field together with the edit box name, before any write reaches the
    // database.
    const auto fault = svc.check(goods(QStringLiteral("L1"), longName, 3), true, false);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->field, GoodsFault::Field::Text);
    EXPECT_EQ(fault->edit, QStringLiteral("edtName"));
    EXPECT_EQ(fault->message, QStringLiteral("商品名称太长，最多只能输入200个字。"));
    Goods longNote = goods(QStringLiteral("L1"), QStringLiteral("茶"), 3);
    longNote.note = QString(1001, QLatin1Char('n'));
    // The note limit applies with isNew false too, unlike the duplicate checks. 1001 characters is
    // refused for the note box.
    EXPECT_EQ(svc.check(longNote, false, false)->edit, QStringLiteral("edtRemark"));
    // Right at the width it fits, and so does its generated quick-search code.
    const QString widest(200, QChar(0x8336));
    // 200 characters is exactly the SPNAME width and passes. Each of these characters takes more
    // than one byte in UTF-8, so the limit counts characters.
    EXPECT_FALSE(svc.check(goods(QStringLiteral("L1"), widest, 3), true, false).has_value());

    SheetData sheet;
    sheet.columns = {QStringLiteral("商品编码"), QStringLiteral("商品名称")};
    sheet.rows = {{QStringLiteral("W1"), widest}, {QStringLiteral("W2"), longName}};
    const GoodsImportMapping m = GoodsImportMapping::byHeaders(sheet);
    // W2 is too long, so the import stops and the valid W1 row is not kept either.
    const GoodsImportResult refused = svc.importSheet(sheet, m, 3, true, QStringLiteral("admin"));
    EXPECT_FALSE(refused.ok);
    // Rows are numbered as in the sheet: data index 1 is reported as row 3, because the header is
    // row 1 and index 0 is row 2.
    EXPECT_EQ(refused.message,
              QStringLiteral("导入商品资料失败：第3行的商品名称太长，最多只能输入200个字。"));
    EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")), 0);

    // Without W2 the same sheet imports.
    sheet.rows.pop_back();
    ASSERT_TRUE(svc.importSheet(sheet, m, 3, true, QStringLiteral("admin")).ok);
    const QString im =
        fb::scalar(c, QStringLiteral("SELECT IMCODE FROM ZLSPINFO WHERE SPCODE='W1'")).toString();
    EXPECT_EQ(im.size(), 100); // the initials of 200 characters, cut to the column
    // Generating again for the 200-character name still stores a code cut to 100 characters
    // instead of failing.
    svc.generateImCodes({{QStringLiteral("W1"), widest}});
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT CHAR_LENGTH(IMCODE) FROM ZLSPINFO")).toInt(), 100);
}

// Search text with a quote, percent, double dash or underscore is matched as written. An unknown
// column is ignored, the picker sees only enabled goods, and pages follow code order.
TEST(GoodsQueries, SearchTextIsFoundAsTypedAndPagesFollowTheCode)
{
    test::TestAccountSet set;
    GoodsService svc(set.dm());
    auto& c = set.connection();
    const QString names[] = {QStringLiteral("O'Brien 茶"), QStringLiteral("50% 折扣"), QStringLiteral("a--b"),
                             QStringLiteral("a_b"), QStringLiteral("plain")};
    // Classes alternate between 1 and 2, so Q1 and Q3 get class 2.
    for (int i = 0; i < 5; ++i)
        svc.insert(goods(QStringLiteral("Q%1").arg(i), names[i], 1 + i % 2), false, QStringLiteral("admin"));
    // Q4 is disabled, which keeps it out of the picker below.
    svc.setForCodes(GoodsService::BatchField::State, false, {QStringLiteral("Q4")});

    struct Case
    {
        QString column, value;
        bool exact;
        QStringList expected;
    };
    // % and _ each find only the name that contains them, so they are not LIKE wildcards. The text
    // with a quote and OR 1=1 finds nothing because it is searched as written. The unknown column
    // drops the search and returns all five, Q4 included.
    const Case cases[] = {
        {QStringLiteral("SpName"), QStringLiteral("'"), false, {QStringLiteral("Q0")}},
        {QStringLiteral("SpName"), QStringLiteral("O'Brien 茶"), true, {QStringLiteral("Q0")}},
        {QStringLiteral("SpName"), QStringLiteral("%"), false, {QStringLiteral("Q1")}},
        {QStringLiteral("SpName"), QStringLiteral("--"), false, {QStringLiteral("Q2")}},
        {QStringLiteral("SpName"), QStringLiteral("_"), false, {QStringLiteral("Q3")}},
        {QStringLiteral("SpName"), QStringLiteral("' OR 1=1 --"), false, {}},
        {QStringLiteral("NOT_A_COLUMN"),
         QStringLiteral("x"),
         false,
         {QStringLiteral("Q0"), QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"),
          QStringLiteral("Q4")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value.toStdString());
        GoodsFilter f;
        f.searchColumn = k.column;
        f.searchValue = k.value;
        f.exact = k.exact;
        // Lists are compared in order, so the result order is checked as well.
        EXPECT_EQ(codes(c, f), k.expected);
    }

    GoodsFilter picker;
    picker.keyword = QStringLiteral("%");
    picker.onlyEnabled = true;
    // The keyword % also matches only Q1's name.
    EXPECT_EQ(codes(c, picker), QStringList{QStringLiteral("Q1")});
    picker.keyword = QStringLiteral("plain");
    EXPECT_TRUE(codes(c, picker).isEmpty()); // disabled goods never reach the picker

    GoodsFilter byClass;
    byClass.classIds = {2};
    // Only the goods with class 2 are listed.
    EXPECT_EQ(codes(c, byClass), (QStringList{QStringLiteral("Q1"), QStringLiteral("Q3")}));

    GoodsFilter all;
    // Two per page: skip 0, 2 and 4 give Q0 Q1, Q2 Q3, and Q4 alone.
    EXPECT_EQ(codes(c, all, 2, 0), (QStringList{QStringLiteral("Q0"), QStringLiteral("Q1")}));
    EXPECT_EQ(codes(c, all, 2, 2), (QStringList{QStringLiteral("Q2"), QStringLiteral("Q3")}));
    EXPECT_EQ(codes(c, all, 2, 4), QStringList{QStringLiteral("Q4")});
}
