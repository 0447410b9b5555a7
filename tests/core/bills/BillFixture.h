#pragma once

#include <QDate>
#include <QString>

#include "common/Decimal.h"
#include "core/bills/BillDocument.h"
#include "core/bills/BillKind.h"
#include "support/TestAccountSet.h"

namespace hemu::test {

/// Master data and helpers for bill tests on a fresh account set: warehouses 总仓 and 分仓,
/// goods G1..G4 (G4 with barcode shared by G3), customer C1 and supplier V1.
class BillFixture
{
public:
    BillFixture();

    TestAccountSet& set() { return m_set; }
    Dm& dm() { return m_set.dm(); }

    static Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }
    /// A date written "yyyy-MM-dd".
    static QDate day(const char* text)
    {
        return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
    }
    /// Bill lines as (goods, qty, price).
    using Lines = std::initializer_list<std::tuple<const char*, const char*, const char*>>;
    /// A bill of the kind for C1/V1 in 总仓 with lines (goods, qty, price) numbered from 1.
    static bills::BillDocument bill(bills::KindId kind, Lines lines,
                                    const QString& ck = QStringLiteral("总仓"));

    /// The same bill dated `date`, for the stock reports: a transfer goes into 分仓, a
    /// stocktake's line quantities are differences counted against a book of 20, and every
    /// line takes the name `rename` when one is given.
    static bills::BillDocument datedBill(bills::KindId kind, const QDate& date, Lines lines,
                                         const QString& ck = QStringLiteral("总仓"),
                                         const QString& rename = {});

    /// SPQTY and SPPRICE of a stock row; nothing when the row does not exist.
    std::optional<std::pair<Decimal, Decimal>> stock(const QString& sp,
                                                     const QString& ck = QStringLiteral("总仓"));
    /// Any scalar.
    QVariant value(const QString& sql, const fb::Params& params = {});
    void exec(const QString& sql, const fb::Params& params = {});

private:
    TestAccountSet m_set;
};

} // namespace hemu::test
