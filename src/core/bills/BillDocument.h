#pragma once

#include <vector>

#include <QDate>
#include <QString>

#include "common/Decimal.h"

namespace hemu::bills {

/// Header of a bill as the bill window edits it, plus the stored state that only audits,
/// receipts and printing change. A family stores only the members its description names
/// (BillFamily.cpp); the others stay empty.
struct BillHeader
{
    QString code;
    QDate date;
    QDate oDate; // delivery date of orders
    QString myCode;
    QString billMan;
    QString cusCode;
    QString cusName;
    QString cusAddr;
    QString cusPhone;
    QString cusMan;
    QString ckName;    // the warehouse; the source warehouse of a transfer (OUTCK)
    QString inCkName;  // the destination warehouse of a transfer (INCK)
    QString inOutType; // other receipts and issues: the in/out type (ZLTYPE lists 10 and 11)
    int deptId = 0;    // issues for use and production receipts: ZlEmployeeClass.ID
    QString lrMan;     // the person who takes, returns or delivers the goods
    QString bankCode;  // money bills: the account used
    QString bankName;
    bool drawsAdvance = false; // money bills: YSYF
    QString dBillCode;         // linked order (BUSBILL)
    QString fpCode;
    QString moneyType;
    QString shType;
    QString carNo;
    QString billNote;
    Decimal wlMoney;
    Decimal billQty;
    Decimal billMoney;
    Decimal yhMoney;
    Decimal ysMoney;

    // Stored state, filled when a bill is loaded.
    Decimal getedMoney;
    Decimal billDhQty;
    bool isSh = false;
    bool isOver = false;
    bool isPrint = false;
    QString shMan;
    QString operMan;
    QString inputDate;
    QString lastDate;
};

/// One line of a bill. `sh` is the line number the grid showed. Goods bills use the goods
/// columns; the stocktake adds the book and counted quantities (`qty` is the difference);
/// money bills refer to a settled bill instead of goods.
struct BillLine
{
    int sh = 0;
    QString spCode;
    QString spName;
    QString spKg;
    QString spDw;
    QString spSn;
    QString spPinPai;
    QString spColor;
    Decimal price;
    Decimal qty;
    Decimal jk = Decimal::fromInt(1);
    Decimal jkPrice;
    Decimal money;
    QString note;
    Decimal inPrice; // cost price when the goods were put into the line
    Decimal dhQty;   // orders: delivered so far (never written by a save)
    Decimal sysQty;  // stocktake: the book quantity (SPSYSQTY)
    Decimal pdQty;   // stocktake: the counted quantity (SPPDQTY)
    QString refCode; // money bills: the settled bill (BUSBILLCODE)
    QString refType; // money bills: the settled bill's kind (BILLTYPE)

    Decimal inMoney() const { return qty * inPrice; }
};

/// A bill: header and ordered lines.
struct BillDocument
{
    BillHeader header;
    std::vector<BillLine> lines;
};

} // namespace hemu::bills
