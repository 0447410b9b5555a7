#pragma once

#include <vector>

#include <QDate>
#include <QString>

#include "common/Decimal.h"

namespace hemu::bills {

/// Header of a trade bill (BUSBILL or DBILL) as the bill window edits it, plus the stored
/// state that only audits, receipts and printing change.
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
    QString ckName;
    QString dBillCode; // linked order (BUSBILL)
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

/// One line (BUSBILL_2 / DBILL_2). `sh` is the line number the grid showed.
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

    Decimal inMoney() const { return qty * inPrice; }
};

/// A bill: header and ordered lines.
struct BillDocument
{
    BillHeader header;
    std::vector<BillLine> lines;
};

} // namespace hemu::bills
