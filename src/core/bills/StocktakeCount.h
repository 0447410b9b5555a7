#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/bills/BillDocument.h"
#include "core/bills/CountFile.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::bills {

/// A counted barcode that matched no goods, with its file line.
struct CountMiss
{
    int line = 0;
    QString barcode;
};

/// The stocktake lines made from counted rows, and what was not taken.
struct StocktakeCount
{
    std::vector<BillLine> lines;      // SH 1..n: book, counted and difference
    std::vector<CountMiss> unmatched; // barcodes of no goods
    std::vector<int> beyondBill;      // file lines of goods past the bill's rows
    std::vector<int> merged;          // file lines counted into an earlier line of the same goods

    /// Lines telling the user what was not taken ("条形码 … 第n行 …"); empty when all was.
    QStringList notTaken(const std::vector<int>& beyondFile = {}) const;
};

/// Turns counted rows into stocktake lines for one warehouse: each barcode is looked up among
/// the goods (the first goods by code when several share it); the book quantity is the
/// warehouse's stock, 0 when the goods has no stock row there, and the difference is counted −
/// book. A goods counted on several rows becomes one line with the sum. At most `maxLines`
/// lines are made; the rows of further goods are listed in `beyondBill`. Throws fb::DbError.
StocktakeCount countToLines(fb::Connection& connection, const QString& ckName,
                            const std::vector<CountRow>& rows, int maxLines);

} // namespace hemu::bills
