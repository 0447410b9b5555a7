/*
 * Builds sample master and detail datasets for a bill or report type, together with company
 * details and standard variables, so a template can be filled without real records. boundColumns
 * gives each type's master and detail column lists. makeRows fills one value per column by asking
 * lineValue first and headerValue when that yields nothing, then applies per-column overrides.
 * sampleReportData either builds one master row whose totals sum the detail lines or, for types
 * without separate lines, reuses the detail rows as the master dataset.
 */
#include "core/printing/SampleData.h"

#include <array>

#include "common/Decimal.h"
#include "core/printing/BillType.h"
#include "data/Dm.h"

namespace hemu::printing {

namespace {

// Splits a comma-separated column list; empty entries, such as from a trailing comma, are skipped.
QStringList cols(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Column lists per table family. Every lines list starts with BILLCODE, which sampleReportData
// relies on when it overwrites the first column of each detail row.
const char* const kBusHeader =
    "BILLCODE,BILLTYPE,DDATE,BILLMAN,CUSCODE,CUSNAME,CUSADDR,CUSPHONE,CUSMAN,BILLMONEY,BILLQTY,"
    "YHMONEY,YSMONEY,GETEDMONEY,ISOVER,MONEYTYPE,SHTYPE,CARNO,WLMONEY,FPCODE,DBILLCODE,CKNAME,"
    "MYBILLCODE,BILLNOTE,ISSH,SHMAN,ISPRINT,OPERMAN,INPUTDATE,LASTDATE,FIELD2,FIELD3,FIELD4,FIELD5";
const char* const kOrderHeader =
    "BILLCODE,BILLTYPE,DDATE,BILLMAN,CUSCODE,CUSNAME,CUSADDR,CUSPHONE,CUSMAN,BILLMONEY,BILLQTY,"
    "YHMONEY,YSMONEY,ISOVER,MONEYTYPE,SHTYPE,CARNO,WLMONEY,ODATE,BILLDHQTY,CKNAME,MYBILLCODE,"
    "BILLNOTE,ISSH,SHMAN,ISPRINT,OPERMAN,INPUTDATE,LASTDATE,FIELD2,FIELD3,FIELD4,FIELD5";
const char* const kBusLines =
    "BILLCODE,SH,SPCODE,SPNAME,SPKG,SPDW,SPPINPAI,SPCOLOR,SPSN,SPPRICE,SPQTY,JK,JKPRICE,SPMONEY,"
    "SPINPRICE,SPINMONEY,SPNOTE,FIELD1,FIELD2,FIELD3,FIELD4,FIELD5";
const char* const kRkHeader =
    "BILLCODE,BILLTYPE,DDATE,BILLMAN,CUSCODE,CUSNAME,CUSPHONE,CUSADDR,CUSMAN,INOUTTYPE,BILLMONEY,"
    "BILLQTY,CKNAME,MYBILLCODE,BILLNOTE,ISSH,SHMAN,ISPRINT,OPERMAN,INPUTDATE,LASTDATE,FIELD2,FIELD3,"
    "FIELD4,FIELD5";
const char* const kLrHeader =
    "BILLCODE,BILLTYPE,DDATE,BILLMAN,BILLMONEY,BILLQTY,CKNAME,MYBILLCODE,BILLNOTE,ISSH,SHMAN,ISPRINT,"
    "OPERMAN,INPUTDATE,LASTDATE,FIELD2,FIELD3,FIELD4,FIELD5,DEPTID,LRMAN";
const char* const kPdHeader =
    "BILLCODE,DDATE,BILLMAN,CKNAME,MYBILLCODE,BILLNOTE,ISSH,SHMAN,ISPRINT,OPERMAN,INPUTDATE,LASTDATE,"
    "FIELD2,FIELD3,FIELD4,FIELD5";
const char* const kDbHeader =
    "BILLCODE,DDATE,BILLMAN,OUTCK,INCK,BILLMONEY,BILLQTY,MYBILLCODE,BILLNOTE,ISSH,SHMAN,ISPRINT,"
    "OPERMAN,INPUTDATE,LASTDATE,FIELD2,FIELD3,FIELD4,FIELD5";
const char* const kStockLines =
    "BILLCODE,SH,SPCODE,SPNAME,SPKG,SPDW,SPPINPAI,SPCOLOR,SPSN,SPPRICE,SPQTY,SPMONEY,SPNOTE,FIELD1,"
    "FIELD2,FIELD3,FIELD4,FIELD5";
const char* const kPdLines =
    "BILLCODE,SH,SPCODE,SPNAME,SPKG,SPDW,SPPINPAI,SPCOLOR,SPSN,SPSYSQTY,SPPDQTY,SPQTY,SPNOTE,FIELD1,"
    "FIELD2,FIELD3,FIELD4,FIELD5";
const char* const kMoneyBill =
    "BILLCODE,BILLTYPE,DDATE,BILLMAN,CUSCODE,CUSNAME,BANKCODE,BANKNAME,BILLMONEY,YSYF,MYBILLCODE,"
    "BILLNOTE,ISSH,SHMAN,OPERMAN,INPUTDATE,LASTDATE";
// Receipt and payment lines: one settled bill each.
const char* const kMoneyLines = "BILLCODE,SH,BUSBILLCODE,BILLTYPE,GETEDMONEY,GETNOTE";
const char* const kBalance = "CUSCODE,CUSNAME,BILLMONEY,YHMONEY,YSMONEY,GETEDMONEY,NOGETMONEY";
const char* const kSaleGoods = "DDATE,SPCODE,SPNAME,SPKG,SPDW,SPPINPAI,SPCOLOR,SPSN,SPQTY,SPMONEY";
// Label columns are mixed case; lineValue and headerValue compare upper-cased names, so they still
// match.
const char* const kLabel = "SpCode,SpName,Spkg,SpPinPai,SpColor,SpDW,SpSn,SpOutPrice,SpNote,SpPrintQty";

// One sample article; priceCents is the sale price in cents, e.g. 2350 for 23.50.
struct Goods
{
    const char* code;
    const char* name;
    const char* kg;
    const char* dw;
    const char* brand;
    const char* sn;
    int priceCents;
};

// Detail rows cycle through these eight articles by row index.
constexpr std::array<Goods, 8> kGoods = {{
    {"S00001", "得力A4复印纸 70g", "500张/包", "包", "得力", "6921734900012", 2350},
    {"S00002", "晨光中性笔 0.5mm 黑色", "12支/盒", "盒", "晨光", "6925534512347", 1800},
    {"S00003", "齐心长尾夹 32mm", "24只/筒", "筒", "齐心", "6935205311021", 950},
    {"S00004", "惠普 88A 硒鼓", "CC388A", "个", "惠普", "6921734911117", 42000},
    {"S00005", "得力订书机 0414", "标准型", "台", "得力", "6921734904140", 2600},
    {"S00006", "晨光文件袋 A4 透明按扣加厚 防水耐磨办公资料袋", "20个/包", "包", "晨光", "6925534588885",
     1250},
    {"S00007", "三木计算器 1238", "12位", "台", "三木", "6920784212380", 3800},
    {"S00008", "齐心财务凭证装订线", "50m/卷", "卷", "齐心", "6935205332200", 650},
}};

// Turns a cent count into a Decimal; every amount in this file is given in cents and passes
// through here.
Decimal cents(qint64 c)
{
    return Decimal::fromRaw(c * 100);
}

// Value of a line column for one row. An invalid QVariant for any other column makes makeRows ask
// headerValue instead.
QVariant lineValue(const QString& c, int row, const QString& billCode)
{
    const Goods& g = kGoods[static_cast<std::size_t>(row) % kGoods.size()];
    // Quantities vary between 1 and 23: row 0 gives 1, row 1 gives 8, and row 4 gives 1 + 28 % 23
    // = 6.
    const int qty = 1 + (row * 7) % 23;
    const Decimal price = cents(g.priceCents);
    // Row 1 uses the second article: 18.00 × 8 = 144.00.
    const Decimal money = price * Decimal::fromInt(qty);
    const QString n = c.toUpper();
    if (n == QLatin1String("BILLCODE"))
        return billCode;
    if (n == QLatin1String("SH"))
        return row + 1;
    if (n == QLatin1String("SPCODE"))
        return QString::fromLatin1(g.code);
    if (n == QLatin1String("SPNAME"))
        return QString::fromUtf8(g.name);
    if (n == QLatin1String("SPKG"))
        return QString::fromUtf8(g.kg);
    if (n == QLatin1String("SPDW"))
        return QString::fromUtf8(g.dw);
    if (n == QLatin1String("SPPINPAI"))
        return QString::fromUtf8(g.brand);
    if (n == QLatin1String("SPCOLOR"))
        return QStringLiteral("标准");
    if (n == QLatin1String("SPSN"))
        return QString::fromLatin1(g.sn);
    if (n == QLatin1String("SPPRICE") || n == QLatin1String("JKPRICE") || n == QLatin1String("SPOUTPRICE"))
        return QVariant::fromValue(price);
    // The purchase price is 80 % of the sale price in whole cents, by integer division; 950 gives
    // 760.
    if (n == QLatin1String("SPINPRICE") || n == QLatin1String("MYPRICE"))
        return QVariant::fromValue(cents(g.priceCents * 8 / 10));
    if (n == QLatin1String("SPQTY") || n == QLatin1String("SPPDQTY"))
        return QVariant::fromValue(Decimal::fromInt(qty));
    // System stock differs from the counted quantity by -1, 0 or +1 as row % 3 is 0, 1 or 2, so
    // stocktaking lines show differences.
    if (n == QLatin1String("SPSYSQTY"))
        return QVariant::fromValue(Decimal::fromInt(qty + (row % 3) - 1));
    if (n == QLatin1String("SPDHQTY"))
        return QVariant::fromValue(Decimal());
    if (n == QLatin1String("JK"))
        return QVariant::fromValue(Decimal::fromInt(1));
    if (n == QLatin1String("SPMONEY"))
        return QVariant::fromValue(money);
    if (n == QLatin1String("SPINMONEY"))
        return QVariant::fromValue(cents(g.priceCents * 8 / 10) * Decimal::fromInt(qty));
    // Profit is the sale amount minus the purchase amount for the same quantity.
    if (n == QLatin1String("MYMONEY"))
        return QVariant::fromValue(money - cents(g.priceCents * 8 / 10) * Decimal::fromInt(qty));
    // Every fourth line, starting with row 1, carries a note, and the others are empty.
    if (n == QLatin1String("SPNOTE"))
        return row % 4 == 1 ? QStringLiteral("加急") : QString();
    if (n == QLatin1String("SPPRINTQTY"))
        return 1;
    return {};
}

// Value of a master column. money and qty are passed in so the totals can match the lines they
// sum; unknown columns give an invalid QVariant.
QVariant headerValue(const QString& c, int type, const QString& billCode, const Decimal& money,
                     const Decimal& qty)
{
    const QString n = c.toUpper();
    // One fixed day serves for every date, and ODATE lies seven days later.
    const QDate day(2024, 3, 15);
    if (n == QLatin1String("BILLCODE"))
        return billCode;
    if (n == QLatin1String("BILLTYPE"))
        return billKindInfo(type).billTypeCode;
    if (n == QLatin1String("DDATE"))
        return day;
    if (n == QLatin1String("ODATE"))
        return day.addDays(7);
    if (n == QLatin1String("BILLMAN") || n == QLatin1String("LRMAN"))
        return QStringLiteral("李明");
    if (n == QLatin1String("CUSCODE"))
        return QStringLiteral("K00012");
    if (n == QLatin1String("CUSNAME"))
        return QStringLiteral("杭州西湖文具批发有限公司");
    if (n == QLatin1String("CUSADDR"))
        return QStringLiteral("杭州市西湖区文三路 128 号");
    if (n == QLatin1String("CUSPHONE"))
        return QStringLiteral("0571-88886666");
    if (n == QLatin1String("CUSMAN"))
        return QStringLiteral("王芳");
    // YSMONEY is BILLMONEY less the 30.00 discount that YHMONEY reports, so the three amounts
    // agree.
    if (n == QLatin1String("BILLMONEY") || n == QLatin1String("YSMONEY"))
        return QVariant::fromValue(n == QLatin1String("YSMONEY") ? money - cents(3000) : money);
    if (n == QLatin1String("BILLQTY"))
        return QVariant::fromValue(qty);
    if (n == QLatin1String("YHMONEY"))
        return QVariant::fromValue(cents(3000));
    if (n == QLatin1String("GETEDMONEY") || n == QLatin1String("WLMONEY") || n == QLatin1String("BILLDHQTY"))
        return QVariant::fromValue(Decimal());
    if (n == QLatin1String("ISOVER") || n == QLatin1String("ISPRINT") || n == QLatin1String("YSYF"))
        return false;
    if (n == QLatin1String("ISSH"))
        return true;
    if (n == QLatin1String("MONEYTYPE"))
        return QStringLiteral("月结");
    if (n == QLatin1String("SHTYPE"))
        return QStringLiteral("送货上门");
    if (n == QLatin1String("CKNAME") || n == QLatin1String("OUTCK"))
        return QStringLiteral("总仓");
    if (n == QLatin1String("INCK"))
        return QStringLiteral("城东分仓");
    // Inbound stock bills get an inbound kind, and every other type gets an outbound one.
    if (n == QLatin1String("INOUTTYPE"))
        return type == btSPRK ? QStringLiteral("赠品入库") : QStringLiteral("样品出库");
    // Department id 3 is the one id that the depotName set in sampleReportData resolves, to the
    // same name CLASSNAME carries.
    if (n == QLatin1String("DEPTID"))
        return 3;
    if (n == QLatin1String("SHMAN") || n == QLatin1String("OPERMAN"))
        return QStringLiteral("admin");
    if (n == QLatin1String("BILLNOTE"))
        return QStringLiteral("请于收货后 30 日内付款");
    if (n == QLatin1String("BANKCODE"))
        return QStringLiteral("001");
    if (n == QLatin1String("BANKNAME"))
        return QStringLiteral("工商银行基本户");
    if (n == QLatin1String("INPUTDATE") || n == QLatin1String("LASTDATE"))
        return QStringLiteral("2024-03-15 09:30:00");
    return {};
}

// Builds the given number of rows. Each value comes from lineValue, then headerValue, then the
// overrides below, which win over both.
ReportDataset makeRows(const QString& name, const QStringList& columns, int rows, int type)
{
    ReportDataset ds;
    ds.name = name;
    ds.columns = columns;
    for (int r = 0; r < rows; ++r) {
        std::vector<QVariant> row;
        for (const QString& c : columns) {
            // Line bill codes are numbered from 1 and zero-padded to five digits, so row 0 ends in
            // -00001.
            QVariant v =
                lineValue(c, r, QStringLiteral("XS.20240315-%1").arg(r + 1, 5, 10, QLatin1Char('0')));
            if (!v.isValid()) {
                // Fallback header values per row: amounts rise by 35.71 from 128.00 and quantities
                // from 10, so summary rows differ from each other.
                const Decimal money = cents(12800 + r * 3571);
                v = headerValue(c, type, QStringLiteral("SK.20240315-%1").arg(r + 1, 5, 10, QLatin1Char('0')),
                                money, Decimal::fromInt(10 + r));
            }
            const QString n = c.toUpper();
            // Monthly and yearly sales show a period text instead of a date; the range test needs
            // the types from btMonthSale to btYearSale to be consecutive.
            if (n == QLatin1String("DDATE") && type >= btMonthSale && type <= btYearSale)
                v = type == btMonthSale ? QStringLiteral("2024-03") : QStringLiteral("2024");
            if (n == QLatin1String("NOGETMONEY"))
                v = QVariant::fromValue(cents(6400 + r * 1250));
            if (n == QLatin1String("BUSBILLCODE"))
                v = QStringLiteral("XS.20240301-%1").arg(r + 1, 5, 10, QLatin1Char('0'));
            // In receipt and payment lines, which have a BUSBILLCODE column, BILLTYPE shows the
            // settled bill's type name instead of a code.
            if (n == QLatin1String("BILLTYPE") && columns.contains(QStringLiteral("BUSBILLCODE")))
                v = QStringLiteral("销售送货单");
            if (n == QLatin1String("GETNOTE"))
                v = r % 2 ? QStringLiteral("部分收款") : QString();
            if (n == QLatin1String("STYPE"))
                v = r % 2 ? QStringLiteral("销售送货单") : QStringLiteral("采购入库单");
            if (n == QLatin1String("CLASSNAME"))
                v = QStringLiteral("生产一部");
            // Every third row, starting with row 1, names a second customer, so customer summaries
            // list more than one customer.
            if (n == QLatin1String("CUSNAME") && r % 3 == 1)
                v = QStringLiteral("宁波海曙办公用品商行");
            row.push_back(v);
        }
        ds.rows.push_back(std::move(row));
    }
    return ds;
}

} // namespace

// Master and detail column lists of a type. Report types without separate lines get the same list
// twice, and unknown types get two empty lists.
std::pair<QStringList, QStringList> boundColumns(int type)
{
    const auto same = [](const char* c) { return std::make_pair(cols(c), cols(c)); };
    switch (type) {
    case btSXCH:
    case btSXTH:
    case btCKJH:
    case btCKTH:
        return {cols(kBusHeader), cols(kBusLines)};
    case btSXCHD:
    case btCKJHD:
        // Order bills add the delivered-quantity column to the ordinary lines.
        return {cols(kOrderHeader), cols(kBusLines) << QStringLiteral("SPDHQTY")};
    case btLRCH:
    case btLRTH:
    case btSCRK:
        return {cols(kLrHeader), cols(kStockLines)};
    case btSPRK:
    case btSPCK:
        return {cols(kRkHeader), cols(kStockLines)};
    case btKCPD:
        return {cols(kPdHeader), cols(kPdLines)};
    case btCKDB:
        return {cols(kDbHeader), cols(kStockLines)};
    case btSXSK:
    case btJHFK:
        return {cols(kMoneyBill), cols(kMoneyLines)};
    case btNotGetMoney:
    case btNotPayMoney:
        return same(kBalance);
    case btDaySale:
    case btMonthSale:
    case btYearSale:
        return same(kSaleGoods);
    case btEmpSum:
        return same("BILLMAN,BILLMONEY,BILLQTY,YHMONEY,YSMONEY,GETEDMONEY");
    case btKhSum:
        return same("CUSCODE,CUSNAME,BILLMONEY,BILLQTY,YHMONEY,YSMONEY,GETEDMONEY");
    case btBillLRSum:
        return same("BILLCODE,DDATE,CUSCODE,CUSNAME,BILLMAN,BILLMONEY,YHMONEY,YSMONEY,SPINMONEY,MYMONEY");
    case btSpLRSum:
        return same("DDATE,BILLCODE,CUSCODE,CUSNAME,BILLMAN,SPCODE,SPNAME,SPKG,SPDW,SPPINPAI,SPCOLOR,SPSN,"
                    "SPQTY,SPPRICE,JK,"
                    "JKPRICE,SPMONEY,MYPRICE,SPINMONEY,MYMONEY");
    case btBarCodeBySn:
        return same(kLabel);
    case btViewStock:
        return same("SPNOTE,SPSTATE,IMCODE,CKNAME,SPCOLOR,SPPINPAI,SPLOW,SPHI,SPSN,SPCODE,SPNAME,SPKG,SPDW,"
                    "SPQTY,SPPRICE,"
                    "SPMONEY");
    case btInOutDetail:
        return same(
            "CKNAME,BILLCODE,DDATE,BILLMAN,STYPE,ISSH,SPQTY,SPCODE,SPNAME,SPKG,SPDW,SPCOLOR,SPPINPAI,SPSN");
    case btInOutDetailByUnit:
        return same("CKNAME,BILLCODE,CUSCODE,CUSNAME,DBILLCODE,MYBILLCODE,DDATE,BILLMAN,STYPE,ISSH,SHMAN,"
                    "SPQTY,SPCODE,"
                    "SPNAME,SPPRICE,JK,JKPRICE,SPMONEY,SPNOTE,SPKG,SPDW,SPCOLOR,SPPINPAI,SPSN");
    case btInOutDetailByDept:
        return same(
            "CLASSNAME,CKNAME,BILLCODE,DDATE,BILLMAN,STYPE,ISSH,SHMAN,MYBILLCODE,SPQTY,SPCODE,SPNAME,SPPRICE,"
            "SPMONEY,SPNOTE,SPKG,SPDW,SPCOLOR,SPPINPAI,SPSN,DEPTID");
    default:
        return {};
    }
}

ReportData sampleReportData(int type, int detailRows)
{
    // Detail rows are built first because the master totals are summed from them.
    const auto [masterCols, detailCols] = boundColumns(type);
    ReportData data;
    data.detail = makeRows(QStringLiteral("DetailDs"), detailCols, detailRows, type);
    // Bills with separate lines get one master row whose BILLMONEY, YSMONEY and BILLQTY come from
    // the line sums.
    if (hasSeparateLines(type)) {
        Decimal money;
        Decimal qty;
        // Columns are found by name; SPMONEY and SPQTY hold Decimal values from lineValue, which
        // value<Decimal> reads.
        const int mi = data.detail.columnIndex(QStringLiteral("SPMONEY"));
        const int qi = data.detail.columnIndex(QStringLiteral("SPQTY"));
        for (int r = 0; r < data.detail.rowCount(); ++r) {
            money += data.detail.value(r, mi).value<Decimal>();
            qty += data.detail.value(r, qi).value<Decimal>();
        }
        // The master bill code is the type's bill code followed by a fixed suffix, or "PD" when
        // the type has no code.
        const QString code =
            QStringLiteral("%1.20240315-00001")
                .arg(billKindInfo(type).billTypeCode.isEmpty() ? QStringLiteral("PD")
                                                               : billKindInfo(type).billTypeCode);
        data.master.name = QStringLiteral("MasterDs");
        data.master.columns = masterCols;
        std::vector<QVariant> row;
        for (const QString& c : masterCols)
            row.push_back(headerValue(c, type, code, money, qty));
        data.master.rows.push_back(std::move(row));
        // Links each line to the master by overwriting its first column, which is BILLCODE in
        // every lines list.
        for (auto& r : data.detail.rows)
            r[0] = code; // BILLCODE of the lines
    } else {
        // Types without separate lines reuse the detail rows as the master dataset, marked by
        // masterIsDetail.
        data.master = data.detail;
        data.master.name = QStringLiteral("MasterDs");
        data.masterIsDetail = true;
    }
    CompanyInfo company;
    company.CompanyName = QStringLiteral("杭州禾木商贸有限公司");
    company.CompanyAddr = QStringLiteral("杭州市拱墅区莫干山路 88 号");
    company.CompanyPhone = QStringLiteral("0571-87654321");
    company.CompanyFax = QStringLiteral("0571-87654322");
    company.CompanyMan = QStringLiteral("张伟");
    company.CompanyEmail = QStringLiteral("sales@hemu.example");
    company.CompanyURL = QStringLiteral("www.hemu.example");
    company.CompanyYB = QStringLiteral("310005");
    // The standard variables get a fixed one-month period and the sample company.
    data.setStandardVariables(QDate(2024, 3, 1), QDate(2024, 3, 31), company);
    // Resolves only department id 3, the DEPTID the sample rows carry; any other id gives an empty
    // name.
    data.depotName = [](int id) { return id == 3 ? QStringLiteral("生产一部") : QString(); };
    return data;
}

} // namespace hemu::printing
