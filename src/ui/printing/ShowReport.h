#pragma once

#include <QDate>
#include <QString>

#include "core/printing/BillType.h"

class QWidget;

namespace hemu {

namespace fb {
struct ResultSet;
}

// The print entry of every window: opens the template window (单据格式管理) for a print
// kind with its data bound as MasterDs and DetailDs, modally. Each form first loads the
// template list; a failure shows "载入报表数据出错：…" and the window does not open. All
// three return true when pages were printed (from the window or its preview), so a list
// can refresh its ISPRINT column; printing a bill kind also sets ISPRINT of that bill.
// They use the data module of the process (Dm::current()) for the connection, SysSet.ini,
// the company variables and GetDepotName.

/// Bill lists: prints the saved bill with this code. The header row is read from the kind's
/// header table and the lines with the kind's line statement; a code that is not found
/// shows "单据不存在，原因：没保存或已被删除。".
bool ShowReport(TBillType billType, const QString& sBillCode, QWidget* parent = nullptr);

/// Bill editors (PrintBill): binds the given header and lines. The bill to mark printed is
/// the BILLCODE of the master's first row.
bool ShowReport(TBillType billType, const fb::ResultSet& fdMaster, const fb::ResultSet& fdDetail,
                QWidget* parent = nullptr);

/// Reports, receipts/payments lists and labels: binds one dataset as master and detail, with
/// the report's period as dBeginDate/dEndDate (invalid dates print empty).
bool ShowReport(TBillType billType, const fb::ResultSet& data, const QDate& beginDate, const QDate& endDate,
                QWidget* parent = nullptr);

} // namespace hemu
