/*
 * Fills an empty account set's master data inside one transaction that is committed at the end:
 * the company row, class trees for goods, parties and employees, twelve goods, seven parties, four
 * employees, two warehouses, three accounts and the ZLTYPE lookup lists. Each class insert returns
 * its generated id, which feeds the class and rows below it. Goods, parties and employees each use
 * one prepared query rebound per row. The demo bills rely on these codes and names, such as the
 * two warehouses, the K00005 split between customers and suppliers, and goods S00003, S00004 and
 * S00010.
 */
#include "core/setup/DemoData.h"

#include <QDate>

#include "common/Decimal.h"
#include "common/PinYinInitials.h"
#include "common/TextUtil.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::setup {

namespace {

// The literals in this file are UTF-8 text, so each string goes through fromUtf8.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Money literals are plain ASCII digits, parsed into a Decimal and wrapped for binding.
QVariant money(const char* text)
{
    return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(text)));
}

// The table name is put into the SQL text, name and parent are bound; parent 0 makes a top-level
// class, and the id from RETURNING lets children use this class as their parent.
int addClass(fb::Transaction& tx, const char* table, const char* name, int parent)
{
    fb::Query q(tx, QStringLiteral("INSERT INTO %1 (PARENTID, CLASSNAME) VALUES (:p, :n) RETURNING ID")
                        .arg(QString::fromLatin1(table)));
    q.bind(QStringLiteral("p"), parent).bind(QStringLiteral("n"), u(name));
    q.execute();
    return int(q.integer(QStringLiteral("ID")));
}

// One goods row as literal text; prices and stock limits are strings that money parses.
struct Goods
{
    const char* code;
    const char* name;
    const char* spec;
    const char* unit;
    const char* brand;
    const char* barcode;
    const char* in;
    const char* out;
    const char* low;
    const char* high;
};

// One customer or supplier row as literal text.
struct Party
{
    const char* code;
    const char* name;
    const char* man;
    const char* phone;
    const char* addr;
};

} // namespace

void fillDemoMasterData(fb::Connection& connection)
{
    fb::Transaction tx(connection);
    // Taken once, so every row gets the same INPUTDATE and LASTDATE.
    const QString stamp = nowText();
    const QString oper = QStringLiteral("admin");

    fb::exec(tx,
             QStringLiteral(
                 "INSERT INTO ZLCOMPANY (COMPANYNAME, COMPANYADDR, COMPANYPHONE, COMPANYFAX, COMPANYMAN, "
                 "COMPANYEMAIL, COMPANYURL, COMPANYNOTE, COMPANYYB) VALUES (:n, :a, :p, :f, :m, :e, :u, "
                 ":note, :yb)"),
             {{QStringLiteral("n"), u("禾木示范商贸有限公司")},
              {QStringLiteral("a"), u("浙江省杭州市西湖区文三路 188 号")},
              {QStringLiteral("p"), u("0571-88886666")},
              {QStringLiteral("f"), u("0571-88886667")},
              {QStringLiteral("m"), u("王建国")},
              {QStringLiteral("e"), u("sales@hemu-demo.cn")},
              {QStringLiteral("u"), u("www.hemu-demo.cn")},
              {QStringLiteral("note"), u("办公用品与文具批发零售")},
              {QStringLiteral("yb"), u("310012")}});

    // Goods classes and goods.
    const int office = addClass(tx, "ZLSPCLASS", "办公用品", 0);
    // 纸张本册 and 书写工具 sit under 办公用品; the other two classes are top level.
    const int paper = addClass(tx, "ZLSPCLASS", "纸张本册", office);
    const int pens = addClass(tx, "ZLSPCLASS", "书写工具", office);
    const int devices = addClass(tx, "ZLSPCLASS", "办公设备", 0);
    const int furniture = addClass(tx, "ZLSPCLASS", "办公家具", 0);
    // Each goods entry is paired with its class id; the codes and their order matter because the
    // demo bills read goods ordered by SPCODE and use fixed indices.
    const struct
    {
        int classId;
        Goods goods;
    } goods[] = {
        {paper,
         {"S00001", "A4复印纸", "70g 500张/包", "包", "得力", "6921734900012", "18.50", "25.00", "20",
          "500"}},
        {paper,
         {"S00002", "A3复印纸", "80g 500张/包", "包", "得力", "6921734900029", "36.00", "48.00", "10",
          "200"}},
        {paper, {"S00003", "软抄本", "B5 60页", "本", "晨光", "6921734900036", "2.10", "3.50", "50", "0"}},
        {pens,
         {"S00004", "中性笔", "0.5mm 黑色", "支", "晨光", "6921734900043", "0.90", "1.50", "100", "2000"}},
        {pens,
         {"S00005", "中性笔芯", "0.5mm 黑色 20支/盒", "盒", "晨光", "6921734900050", "8.00", "12.00", "20",
          "0"}},
        {pens, {"S00006", "白板笔", "可擦 蓝色", "支", "真彩", "6921734900067", "1.80", "3.00", "0", "0"}},
        {devices,
         {"S00007", "激光打印机", "黑白 A4 双面", "台", "兄弟", "6921734900074", "980.00", "1280.00", "2",
          "20"}},
        {devices,
         {"S00008", "硒鼓", "TN-2325", "个", "兄弟", "6921734900081", "165.00", "238.00", "5", "50"}},
        {devices,
         {"S00009", "碎纸机", "4级保密 12L", "台", "得力", "6921734900098", "260.00", "358.00", "0", "0"}},
        {furniture,
         {"S00010", "办公椅", "网布 可升降", "把", "永艺", "6921734900104", "210.00", "329.00", "0", "0"}},
        {furniture,
         {"S00011", "文件柜", "钢制 四门", "个", "震旦", "6921734900111", "560.00", "780.00", "0", "0"}},
        {furniture,
         {"S00012", "会议桌", "2.4米 胡桃木色", "张", "震旦", "6921734900128", "1450.00", "1980.00", "0",
          "0"}},
    };
    {
        fb::Query q(
            tx, QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPKG, SPDW, SPPINPAI, SPSN, CLASSID, "
                               "SPINPRICE, SPOUTPRICE, SPLOW, SPHI, SPSTATE, IMCODE, INPUTDATE, LASTDATE, "
                               "OPERMAN) VALUES (:code, :name, :spec, :unit, :brand, :sn, :cls, :in, :out, "
                               ":low, :hi, TRUE, :im, :stamp, :stamp, :oper)"));
        // The query is rebound per row; SPSTATE is always TRUE and IMCODE holds the pinyin
        // initials of the name.
        for (const auto& [classId, g] : goods) {
            q.bind({{QStringLiteral("code"), u(g.code)},
                    {QStringLiteral("name"), u(g.name)},
                    {QStringLiteral("spec"), u(g.spec)},
                    {QStringLiteral("unit"), u(g.unit)},
                    {QStringLiteral("brand"), u(g.brand)},
                    {QStringLiteral("sn"), u(g.barcode)},
                    {QStringLiteral("cls"), classId},
                    {QStringLiteral("in"), money(g.in)},
                    {QStringLiteral("out"), money(g.out)},
                    {QStringLiteral("low"), money(g.low)},
                    {QStringLiteral("hi"), money(g.high)},
                    {QStringLiteral("im"), PinYinInitials(u(g.name))},
                    {QStringLiteral("stamp"), stamp},
                    {QStringLiteral("oper"), oper}});
            q.execute();
        }
    }

    // Customers and suppliers.
    const int customers = addClass(tx, "ZLCUSTOMCLASS", "客户", 0);
    // 学校机关 is a subclass of 客户 holding K00003 and K00004; the demo bills split parties by code,
    // not by class.
    const int schools = addClass(tx, "ZLCUSTOMCLASS", "学校机关", customers);
    const int suppliers = addClass(tx, "ZLCUSTOMCLASS", "供应商", 0);
    const struct
    {
        int classId;
        Party party;
    } parties[] = {
        {customers,
         {"K00001", "杭州启明科技有限公司", "李娜", "13805710001", "杭州市滨江区江南大道 1001 号"}},
        {customers, {"K00002", "宁波海曙文印中心", "陈刚", "13905740002", "宁波市海曙区中山西路 66 号"}},
        {schools, {"K00003", "西湖区实验小学", "周老师", "0571-87001234", "杭州市西湖区保俶路 12 号"}},
        {schools, {"K00004", "杭州市第二人民医院", "赵主任", "0571-85005678", "杭州市拱墅区湖墅南路 208 号"}},
        {suppliers, {"K00005", "得力集团华东分公司", "孙经理", "0574-65001111", "宁波市宁海县得力工业园"}},
        {suppliers, {"K00006", "晨光文具杭州经销部", "吴经理", "0571-86002222", "杭州市上城区望江路 9 号"}},
        {suppliers,
         {"K00007", "兄弟办公设备代理商", "郑经理", "021-63003333", "上海市黄浦区南京东路 300 号"}},
    };
    {
        fb::Query q(
            tx, QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CUSMAN, CUSPHONE, CUSADDR, CLASSID, "
                               "CUSSTATE, YSMONEY, YFMONEY, IMCODE, INPUTDATE, LASTDATE, OPERMAN) VALUES "
                               "(:code, :name, :man, :phone, :addr, :cls, TRUE, 0, 0, :im, :stamp, :stamp, "
                               ":oper)"));
        for (const auto& [classId, p] : parties) {
            q.bind({{QStringLiteral("code"), u(p.code)},
                    {QStringLiteral("name"), u(p.name)},
                    {QStringLiteral("man"), u(p.man)},
                    {QStringLiteral("phone"), u(p.phone)},
                    {QStringLiteral("addr"), u(p.addr)},
                    {QStringLiteral("cls"), classId},
                    {QStringLiteral("im"), PinYinInitials(u(p.name))},
                    {QStringLiteral("stamp"), stamp},
                    {QStringLiteral("oper"), oper}});
            q.execute();
        }
    }

    // Departments and employees.
    const int sales = addClass(tx, "ZLEMPLOYEECLASS", "销售部", 0);
    const int purchase = addClass(tx, "ZLEMPLOYEECLASS", "采购部", 0);
    const int store = addClass(tx, "ZLEMPLOYEECLASS", "仓储部", 0);
    const struct
    {
        int classId;
        const char* code;
        const char* name;
        const char* sex;
        const char* phone;
    } employees[] = {
        {sales, "E00001", "张伟", "男", "13600000001"},
        {sales, "E00002", "刘芳", "女", "13600000002"},
        {purchase, "E00003", "陈强", "男", "13600000003"},
        {store, "E00004", "杨静", "女", "13600000004"},
    };
    {
        fb::Query q(tx,
                    QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME, EMPSEX, EMPPHONE, EMPINDATE, "
                                   "EMPSTATE, CLASSID, IMCODE, INPUTDATE, LASTDATE, OPERMAN) VALUES (:code, "
                                   ":name, :sex, :phone, :d, TRUE, :cls, :im, :stamp, :stamp, :oper)"));
        for (const auto& e : employees) {
            // Every employee gets the same entry date.
            q.bind({{QStringLiteral("code"), u(e.code)},
                    {QStringLiteral("name"), u(e.name)},
                    {QStringLiteral("sex"), u(e.sex)},
                    {QStringLiteral("phone"), u(e.phone)},
                    {QStringLiteral("d"), QDate(2023, 3, 1)},
                    {QStringLiteral("cls"), e.classId},
                    {QStringLiteral("im"), PinYinInitials(u(e.name))},
                    {QStringLiteral("stamp"), stamp},
                    {QStringLiteral("oper"), oper}});
            q.execute();
        }
    }

    // Warehouses, accounts and the lookup lists.
    for (const auto& [name, man, addr] : {std::tuple{"总仓", "杨静", "杭州市西湖区文三路 188 号后院"},
                                          std::tuple{"城东仓", "张伟", "杭州市上城区艮山西路 56 号"}}) {
        // The warehouse names here must match the strings the demo bills use.
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO ZLCKINFO (CKNAME, CKMAN, ADDR, CKSTATE, INPUTDATE, LASTDATE, OPERMAN) "
                     "VALUES (:n, :m, :a, TRUE, :stamp, :stamp, :oper)"),
                 {{QStringLiteral("n"), u(name)},
                  {QStringLiteral("m"), u(man)},
                  {QStringLiteral("a"), u(addr)},
                  {QStringLiteral("stamp"), stamp},
                  {QStringLiteral("oper"), oper}});
    }
    for (const auto& [code, name, init] :
         {std::tuple{"B001", "现金", "5000"}, std::tuple{"B002", "工商银行基本户", "120000"},
          std::tuple{"B003", "支付宝", "8000"}}) {
        // Each account gets its opening amount in INITMONEY, with BANKMONEY bound as 0.
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, BANKMONEY, INPUTDATE, "
                     "LASTDATE, OPERMAN) VALUES (:c, :n, TRUE, :i, 0, :stamp, :stamp, :oper)"),
                 {{QStringLiteral("c"), u(code)},
                  {QStringLiteral("n"), u(name)},
                  {QStringLiteral("i"), money(init)},
                  {QStringLiteral("stamp"), stamp},
                  {QStringLiteral("oper"), oper}});
    }
    // Each comma-separated name becomes one ZLTYPE row under the list's type number.
    const struct
    {
        int type;
        const char* names;
    } lists[] = {{1, "黑色,蓝色,红色,白色"},         {2, "得力,晨光,真彩,兄弟,永艺,震旦"},
                 {6, "包,本,支,盒,台,个,把,张"},     {7, "现金,转账,支票,微信支付"},
                 {8, "自提,送货上门,快递"},          {12, "房租,工资,水电费,运输费,办公费,其他收入"},
                 {10, "样品入库,赠品入库,盘盈入库"}, {11, "报损出库,赠送出库,样品出库"}};
    fb::Query type(tx, QStringLiteral("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES (:n, :t)"));
    for (const auto& l : lists) {
        for (const QString& name : u(l.names).split(QLatin1Char(','))) {
            type.bind(QStringLiteral("n"), name).bind(QStringLiteral("t"), l.type);
            type.execute();
        }
    }
    // The commit is reached only after every insert above has run.
    tx.commit();
}

} // namespace hemu::setup
