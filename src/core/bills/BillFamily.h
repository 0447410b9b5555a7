#pragma once

#include <variant>
#include <vector>

#include <QString>

#include "core/bills/BillDocument.h"

namespace hemu::bills {

/// Where a header column's value lives in BillHeader.
using HeaderMember = std::variant<QString BillHeader::*, Decimal BillHeader::*, QDate BillHeader::*,
                                  int BillHeader::*, bool BillHeader::*>;
/// Where a line column's value lives in BillLine; a member function is a value computed
/// for the save and not read back.
using LineMember = std::variant<QString BillLine::*, Decimal BillLine::*, Decimal (BillLine::*)() const>;

/// A column a save writes and a load reads back.
struct HeaderColumn
{
    const char* name;
    HeaderMember member;
};

struct LineColumn
{
    const char* name;
    LineMember member;
};

/// A column a new bill gets with a fixed value, and whether an edit resets it.
struct FixedColumn
{
    const char* name;
    const char* value; // SQL literal: FALSE, 0, ''
    bool resetByEdit = false;
};

/// One bill family: a header table and its line table, and every column the generic save,
/// load, audit, list and recount statements use. Table and column names here (and in the
/// kind table) are the only identifiers ever spliced into statements.
struct BillFamily
{
    QString headerTable;                    // "BUSBILL"
    QString lineTable;                      // "BUSBILL_2"
    QString typeColumn;                     // "BILLTYPE"; empty for the stocktake and the transfer
    bool numericType = false;               // SKFKBILL keeps its type as an integer
    std::vector<HeaderColumn> header;       // written by a save (besides BILLCODE and the type)
    std::vector<LineColumn> lines;          // written by a save (besides BILLCODE and SH)
    std::vector<FixedColumn> fixedOnInsert; // state columns a new bill starts with
    std::vector<FixedColumn> fixedLineOnInsert;
    QString warehouse;       // "CKNAME"; for a transfer the source
    QString inWarehouse;     // the transfer's destination ("INCK"), else empty
    QString quantity;        // the line column stock moves by ("SPQTY"); empty for money bills
    QString price;           // line price ("SPPRICE"); empty for the stocktake
    QString discountedPrice; // "JKPRICE" where lines keep a discount
    QString amount;          // line amount ("SPMONEY")
    QString orderLink;       // header column naming the order a bill was made from ("DBILLCODE")
    QString overFlag;        // "ISOVER" where the family keeps a settled / completed flag
    QString settled;         // "GETEDMONEY": received or paid so far
    QString delivered;       // "BILLDHQTY": an order's delivered quantity (line: lineDelivered)
    QString lineDelivered;   // "SPDHQTY"
    bool hasPrintFlag = true;

    bool hasType() const { return !typeColumn.isEmpty(); }
    bool isTransfer() const { return !inWarehouse.isEmpty(); }
    bool hasGoods() const { return !quantity.isEmpty(); }
};

/// The families: trade bills, orders, other in/out bills, issues for use and production
/// receipts, stocktakes, transfers, receipts and payments.
const BillFamily& tradeFamily();
const BillFamily& orderFamily();
const BillFamily& otherInOutFamily();
const BillFamily& issueFamily();
const BillFamily& stocktakeFamily();
const BillFamily& transferFamily();
const BillFamily& moneyFamily();

} // namespace hemu::bills
