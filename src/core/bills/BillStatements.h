#pragma once

#include <QString>
#include <QVariant>

#include "core/bills/BillDocument.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"

namespace hemu::bills {

struct BillFamily;
struct BillKind;
struct FixedColumn;

/// Statement pieces built from a bill family's description. Only the family's and the kind
/// table's identifiers are spliced; every value is a parameter.

/// The value of the kind's type column as the column stores it (text, or an integer).
QVariant typeValue(const BillKind& kind);
/// " AND <alias>BILLTYPE=:sType" for families with a type column, else empty; `params` gets sType.
QString typeCondition(const BillKind& kind, fb::Params& params, const QString& alias = {});

/// The header columns a save writes, with their values (type column, OPERMAN and LASTDATE included).
fb::Params headerValues(const BillKind& kind, const BillHeader& h, const QString& operName,
                        const QString& now);
/// A line's columns with their values (BILLCODE and SH included).
fb::Params lineValues(const BillFamily& family, const QString& code, const BillLine& l);

/// "INSERT INTO t (cols…, fixed…) VALUES (:cols…, literals…)".
QString insertSql(const QString& table, const fb::Params& values, const std::vector<FixedColumn>& fixed);
/// "c1=:c1, c2=:c2" of every value but the skipped ones.
QString setList(const fb::Params& values, const QStringList& skip = {});

/// Fills a header and a line from a row read with SELECT * (the family's columns and the state).
void readHeader(const BillFamily& family, const fb::ResultSet& rows, int row, BillHeader& h);
void readLine(const BillFamily& family, const fb::ResultSet& rows, int row, BillLine& l);

} // namespace hemu::bills
