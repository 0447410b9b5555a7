/*
 * Builds the seven bill family descriptions, one for each pair of header and line tables, each
 * returned as a cached const reference. A description maps SQL column names to BillHeader or
 * BillLine members, and lists the state columns a new bill starts with. It also names the columns
 * that play a role (warehouse, quantity, price, amount, settlement, delivery) so that generic
 * statements can find them. Small helpers supply the pieces several families share: the goods
 * columns, the stock line columns and the draft state. Each maker function fills one BillFamily,
 * branching on a flag where two families differ only in a few columns.
 */
#include "core/bills/BillFamily.h"

namespace hemu::bills {

namespace {

using H = BillHeader;
using L = BillLine;

std::vector<LineColumn> goodsColumns()
{
    // These are the goods identity columns every goods line carries, so a line keeps the goods'
    // text as it was when the bill was made; the warehouse, trade and stocktake families all start
    // their lines from this list.
    return {{"SPCODE", &L::spCode}, {"SPNAME", &L::spName},     {"SPKG", &L::spKg},      {"SPDW", &L::spDw},
            {"SPSN", &L::spSn},     {"SPPINPAI", &L::spPinPai}, {"SPCOLOR", &L::spColor}};
}

// Lines with a price, a quantity and an amount: the warehouse bills and the transfer.
std::vector<LineColumn> stockLineColumns()
{
    // The four columns are appended after the goods columns, so a stock line lists the goods first
    // and then SPPRICE, SPQTY, SPMONEY and SPNOTE.
    std::vector<LineColumn> c = goodsColumns();
    c.insert(c.end(),
             {{"SPPRICE", &L::price}, {"SPQTY", &L::qty}, {"SPMONEY", &L::money}, {"SPNOTE", &L::note}});
    return c;
}

// ISSH is the only draft column an edit resets; SHMAN and ISPRINT are written once at insert. The
// money family passes false because it keeps no print flag.
std::vector<FixedColumn> draftState(bool printFlag)
{
    std::vector<FixedColumn> c{{"ISSH", "FALSE", true}, {"SHMAN", "''"}};
    if (printFlag)
        c.push_back({"ISPRINT", "FALSE"});
    return c;
}

// With orders set, this builds DBILL, whose header gains ODATE and whose new bills start with
// BILLDHQTY and each line's SPDHQTY at 0. Without it, this builds BUSBILL, which gains DBILLCODE
// and FPCODE and starts GETEDMONEY at 0.
BillFamily makeTrade(bool orders)
{
    BillFamily f;
    f.headerTable = orders ? QStringLiteral("DBILL") : QStringLiteral("BUSBILL");
    // The line table name is derived from the header table name, so "DBILL" gives "DBILL_2" and
    // "BUSBILL" gives "BUSBILL_2".
    f.lineTable = f.headerTable + QStringLiteral("_2");
    f.typeColumn = QStringLiteral("BILLTYPE");
    f.header = {{"DDATE", &H::date},      {"CUSCODE", &H::cusCode},     {"CUSNAME", &H::cusName},
                {"CUSADDR", &H::cusAddr}, {"CUSPHONE", &H::cusPhone},   {"CUSMAN", &H::cusMan},
                {"CKNAME", &H::ckName},   {"BILLMAN", &H::billMan},     {"MONEYTYPE", &H::moneyType},
                {"SHTYPE", &H::shType},   {"CARNO", &H::carNo},         {"WLMONEY", &H::wlMoney},
                {"BILLQTY", &H::billQty}, {"BILLMONEY", &H::billMoney}, {"YHMONEY", &H::yhMoney},
                {"YSMONEY", &H::ysMoney}, {"BILLNOTE", &H::billNote},   {"MYBILLCODE", &H::myCode}};
    if (orders) {
        f.header.push_back({"ODATE", &H::oDate});
    } else {
        f.header.push_back({"DBILLCODE", &H::dBillCode});
        f.header.push_back({"FPCODE", &H::fpCode});
    }
    f.lines = goodsColumns();
    // Trade lines extend the goods columns with the discount pair JK and JKPRICE and with the cost
    // pair SPINPRICE and SPINMONEY, which the stock line columns lack.
    f.lines.insert(f.lines.end(), {{"SPPRICE", &L::price},
                                   {"SPQTY", &L::qty},
                                   {"JK", &L::jk},
                                   {"JKPRICE", &L::jkPrice},
                                   {"SPMONEY", &L::money},
                                   {"SPNOTE", &L::note},
                                   {"SPINPRICE", &L::inPrice},
                                   {"SPINMONEY", &L::inMoney}});
    // ISOVER and ISSH are reset by an edit, so an edited bill is again neither completed nor
    // audited; ISPRINT and SHMAN are only set at insert.
    f.fixedOnInsert = {
        {"ISOVER", "FALSE", true}, {"ISPRINT", "FALSE"}, {"ISSH", "FALSE", true}, {"SHMAN", "''"}};
    f.fixedOnInsert.push_back(orders ? FixedColumn{"BILLDHQTY", "0"} : FixedColumn{"GETEDMONEY", "0"});
    if (orders)
        f.fixedLineOnInsert = {{"SPDHQTY", "0"}};
    f.warehouse = QStringLiteral("CKNAME");
    f.quantity = QStringLiteral("SPQTY");
    f.price = QStringLiteral("SPPRICE");
    f.discountedPrice = QStringLiteral("JKPRICE");
    f.amount = QStringLiteral("SPMONEY");
    f.overFlag = QStringLiteral("ISOVER");
    // An order tracks delivery in the header and on each line, while a trade bill tracks money
    // settled and the order it came from; each family sets only its own pair, so the other pair
    // stays empty.
    if (orders) {
        f.delivered = QStringLiteral("BILLDHQTY");
        f.lineDelivered = QStringLiteral("SPDHQTY");
    } else {
        f.orderLink = QStringLiteral("DBILLCODE");
        f.settled = QStringLiteral("GETEDMONEY");
    }
    return f;
}

// With withPartner set, this builds RKBILL, whose header names a partner and INOUTTYPE. Without
// it, this builds LRBILL, which names DEPTID and LRMAN instead. Neither family sets
// discountedPrice, overFlag, settled or delivered.
BillFamily makeWarehouse(bool withPartner)
{
    BillFamily f;
    f.headerTable = withPartner ? QStringLiteral("RKBILL") : QStringLiteral("LRBILL");
    f.lineTable = f.headerTable + QStringLiteral("_2");
    f.typeColumn = QStringLiteral("BILLTYPE");
    f.header = {{"DDATE", &H::date}, {"BILLMAN", &H::billMan}};
    if (withPartner) {
        f.header.insert(f.header.end(), {{"CUSCODE", &H::cusCode},
                                         {"CUSNAME", &H::cusName},
                                         {"CUSPHONE", &H::cusPhone},
                                         {"CUSADDR", &H::cusAddr},
                                         {"CUSMAN", &H::cusMan},
                                         {"INOUTTYPE", &H::inOutType}});
    } else {
        f.header.insert(f.header.end(), {{"DEPTID", &H::deptId}, {"LRMAN", &H::lrMan}});
    }
    f.header.insert(f.header.end(), {{"CKNAME", &H::ckName},
                                     {"BILLQTY", &H::billQty},
                                     {"BILLMONEY", &H::billMoney},
                                     {"BILLNOTE", &H::billNote},
                                     {"MYBILLCODE", &H::myCode}});
    f.lines = stockLineColumns();
    f.fixedOnInsert = draftState(true);
    f.warehouse = QStringLiteral("CKNAME");
    f.quantity = QStringLiteral("SPQTY");
    f.price = QStringLiteral("SPPRICE");
    f.amount = QStringLiteral("SPMONEY");
    return f;
}

BillFamily makeStocktake()
{
    BillFamily f;
    // No typeColumn is set, so hasType() is false and the stocktake keeps only one kind in its
    // table.
    f.headerTable = QStringLiteral("PDBILL");
    f.lineTable = QStringLiteral("PDBILL_2");
    f.header = {{"DDATE", &H::date},
                {"BILLMAN", &H::billMan},
                {"CKNAME", &H::ckName},
                {"MYBILLCODE", &H::myCode},
                {"BILLNOTE", &H::billNote}};
    f.lines = goodsColumns();
    // SPQTY is the difference counted − book, fixed when the bill is saved: the audit applies
    // it, never the counted quantity, so stock moved since the count stays in effect.
    f.lines.insert(
        f.lines.end(),
        {{"SPSYSQTY", &L::sysQty}, {"SPPDQTY", &L::pdQty}, {"SPQTY", &L::qty}, {"SPNOTE", &L::note}});
    f.fixedOnInsert = draftState(true);
    f.warehouse = QStringLiteral("CKNAME");
    // Price and amount stay empty; only the quantity difference moves stock.
    f.quantity = QStringLiteral("SPQTY");
    return f;
}

BillFamily makeTransfer()
{
    BillFamily f;
    f.headerTable = QStringLiteral("DBBILL");
    f.lineTable = QStringLiteral("DBBILL_2");
    // OUTCK is stored in ckName, the same member other families use for their warehouse, so code
    // reading the warehouse through ckName gets the transfer's source; INCK goes to inCkName.
    f.header = {{"DDATE", &H::date},        {"BILLMAN", &H::billMan},  {"OUTCK", &H::ckName},
                {"INCK", &H::inCkName},     {"BILLQTY", &H::billQty},  {"BILLMONEY", &H::billMoney},
                {"MYBILLCODE", &H::myCode}, {"BILLNOTE", &H::billNote}};
    f.lines = stockLineColumns();
    f.fixedOnInsert = draftState(true);
    f.warehouse = QStringLiteral("OUTCK");
    // A non-empty inWarehouse is what makes isTransfer() true.
    f.inWarehouse = QStringLiteral("INCK");
    f.quantity = QStringLiteral("SPQTY");
    f.price = QStringLiteral("SPPRICE");
    f.amount = QStringLiteral("SPMONEY");
    return f;
}

BillFamily makeMoney()
{
    BillFamily f;
    f.headerTable = QStringLiteral("SKFKBILL");
    f.lineTable = QStringLiteral("SKFKBILL_2");
    f.typeColumn = QStringLiteral("BILLTYPE");
    // numericType marks BILLTYPE as an integer in SKFKBILL rather than the text type the other
    // families use.
    f.numericType = true;
    f.header = {{"DDATE", &H::date},          {"BILLMAN", &H::billMan},   {"CUSCODE", &H::cusCode},
                {"CUSNAME", &H::cusName},     {"BANKCODE", &H::bankCode}, {"BANKNAME", &H::bankName},
                {"BILLMONEY", &H::billMoney}, {"YSYF", &H::drawsAdvance}, {"MYBILLCODE", &H::myCode},
                {"BILLNOTE", &H::billNote}};
    // A line settles part of a trade bill or an opening balance; GETEDMONEY is that part.
    f.lines = {{"BUSBILLCODE", &L::refCode},
               {"BILLTYPE", &L::refType},
               {"GETEDMONEY", &L::money},
               {"GETNOTE", &L::note}};
    // Quantity stays empty, so hasGoods() is false; the print flag is left out both here and
    // through hasPrintFlag.
    f.fixedOnInsert = draftState(false);
    f.amount = QStringLiteral("GETEDMONEY");
    f.hasPrintFlag = false;
    return f;
}

} // namespace

const BillFamily& tradeFamily()
{
    // The description is built on the first call and kept in a function-local static, whose
    // initialisation C++ makes thread-safe. Every later call returns the same object, so callers
    // can recognise a family by comparing addresses.
    static const BillFamily f = makeTrade(false);
    return f;
}

const BillFamily& orderFamily()
{
    static const BillFamily f = makeTrade(true);
    return f;
}

const BillFamily& otherInOutFamily()
{
    static const BillFamily f = makeWarehouse(true);
    return f;
}

const BillFamily& issueFamily()
{
    static const BillFamily f = makeWarehouse(false);
    return f;
}

const BillFamily& stocktakeFamily()
{
    static const BillFamily f = makeStocktake();
    return f;
}

const BillFamily& transferFamily()
{
    static const BillFamily f = makeTransfer();
    return f;
}

const BillFamily& moneyFamily()
{
    static const BillFamily f = makeMoney();
    return f;
}

} // namespace hemu::bills
