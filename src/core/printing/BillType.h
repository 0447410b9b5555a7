#pragma once

#include <QString>

namespace hemu {

/// Print kinds: the number stored in column TYPE of table Reports. Every printable thing
/// (bill, receipt, report, label sheet) names one of these when it asks for a template.
enum TBillType : int
{
    btSXCH = 0,
    btSXSK = 1,
    btNotGetMoney = 2,
    btDaySale = 3,
    btMonthSale = 4,
    btYearSale = 5,
    btEmpSum = 6,
    btKhSum = 7,
    btBillLRSum = 8,
    btSpLRSum = 9,
    btBarCodeBySn = 10,
    btSXTH = 11,
    btCKJH = 12,
    btCKTH = 13,
    btLRCH = 14,
    btLRTH = 15,
    btSCRK = 16,
    btSPRK = 17,
    btSPCK = 18,
    btKCPD = 19,
    btCKDB = 20,
    btViewStock = 21,
    btInOutDetail = 22,
    btInOutDetailByUnit = 23,
    btInOutDetailByDept = 24,
    btNotPayMoney = 25,
    btSXCHD = 26,
    btCKJHD = 27,
    btJHFK = 28,
};

inline constexpr int kBillTypeCount = 29;

namespace printing {

/// Where the data of a bill kind lives. Report kinds have empty tables.
struct BillKindInfo
{
    TBillType type;
    const char* enumName; // "btSXCH"
    QString caption;      // "销售送货单"
    QString headerTable;  // "BUSBILL"; empty for reports and labels
    QString lineTable;    // "BUSBILL_2"; empty when master and detail are one dataset
    QString billTypeCode; // BILLTYPE value of the header rows ("XS"), empty when the table has none
};

/// Information on a print kind; values outside 0..28 give btSXCH's row with an empty caption.
BillKindInfo billKindInfo(int type);
/// True for the kinds whose printed bill gets ISPRINT set (0, 1, 11..20, 26..28).
bool marksBillPrinted(int type);
/// True for kinds printed from a bill header and its lines (the rest bind one dataset twice).
bool hasSeparateLines(int type);
/// "SELECT * FROM BUSBILL_2 WHERE BILLCODE=:sCode ORDER BY SH ASC" for the kind; empty for
/// kinds without line table.
QString lineStatement(int type);

} // namespace printing
} // namespace hemu
