/*
 * Turns counted barcode rows into stocktake bill lines for one warehouse and reports what was left
 * out. countToLines looks up each row inside one read-only transaction with a single statement
 * that is rebound per row. It merges repeats of the same goods into their first line. notTaken
 * then turns the unmatched and overflow lists into messages, using linesText to shorten long line
 * lists.
 */
#include "core/bills/StocktakeCount.h"

#include <map>

#include "data/fb/Transaction.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"

namespace hemu::bills {

namespace {

QString linesText(const std::vector<int>& lines)
{
    QStringList parts;
    // Shows at most the first 20 line numbers, joined by the ideographic comma. With more, a
    // suffix gives the total; for example, 25 lines show 20 numbers followed by 等25行.
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i)
        parts << QString::number(lines[i]);
    QString text = parts.join(QStringLiteral("、"));
    if (lines.size() > 20)
        text += QStringLiteral(" 等%1行").arg(lines.size());
    return text;
}

} // namespace

QStringList StocktakeCount::notTaken(const std::vector<int>& beyondFile) const
{
    QStringList out;
    for (const CountMiss& m : unmatched)
        out << QStringLiteral("第%1行条形码【%2】找不到对应的商品").arg(m.line).arg(m.barcode);
    if (!beyondFile.empty())
        out << QStringLiteral("超过%1行的数据没有导入：第%2行").arg(kCountRowsMax).arg(linesText(beyondFile));
    // The bill's row limit is shown as the number of lines made. This equals maxLines whenever
    // beyondBill is non-empty and maxLines is not negative.
    if (!beyondBill.empty())
        out << QStringLiteral("盘点单最多%1行商品，以下数据没有导入：第%2行")
                   .arg(lines.size())
                   .arg(linesText(beyondBill));
    return out;
}

StocktakeCount countToLines(fb::Connection& connection, const QString& ckName,
                            const std::vector<CountRow>& rows, int maxLines)
{
    StocktakeCount out;
    fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
    fb::Query find(
        tx,
        QStringLiteral("SELECT FIRST 1 a.SPCODE, a.SPNAME, a.SPKG, a.SPDW, a.SPSN, a.SPPINPAI, a.SPCOLOR, "
                       "a.SPNOTE, b.SPQTY FROM ZLSPINFO a LEFT JOIN STOCKINFO b ON b.SPCODE=a.SPCODE AND "
                       "b.CKNAME=:ck WHERE a.SPSN=:sn ORDER BY a.SPCODE"));
    std::map<QString, std::size_t> lineOfGoods;
    for (const CountRow& row : rows) {
        // Both values are trimmed, so blanks around the warehouse name or the barcode do not
        // prevent a match.
        find.bind(QStringLiteral("ck"), ckName.trimmed()).bind(QStringLiteral("sn"), row.barcode.trimmed());
        find.open();
        // No goods carry this barcode, so the row is recorded as unmatched and adds no line.
        if (!find.next()) {
            find.close();
            out.unmatched.push_back({row.line, row.barcode});
            continue;
        }
        auto text = [&find](const char* column) { return find.text(QString::fromLatin1(column)).trimmed(); };
        const QString code = text("SPCODE");
        // The merge test comes before the limit test, so extra rows of goods already on a line
        // still merge in after the bill is full.
        if (const auto at = lineOfGoods.find(code); at != lineOfGoods.end()) {
            // The same goods counted again (another shelf): one line, so its book quantity is
            // subtracted once.
            BillLine& l = out.lines[at->second];
            l.pdQty += row.qty;
            l.qty = l.pdQty - l.sysQty;
            out.merged.push_back(row.line);
            find.close();
            continue;
        }
        // Only goods not yet on a line count against maxLines; their file line goes to beyondBill,
        // and the row is otherwise dropped.
        if (int(out.lines.size()) >= maxLines) {
            out.beyondBill.push_back(row.line);
            find.close();
            continue;
        }
        BillLine l;
        l.sh = int(out.lines.size()) + 1;
        l.spCode = code;
        l.spName = text("SPNAME");
        l.spKg = text("SPKG");
        l.spDw = text("SPDW");
        l.spSn = text("SPSN");
        l.spPinPai = text("SPPINPAI");
        l.spColor = text("SPCOLOR");
        l.note = text("SPNOTE");
        // A warehouse without a stock row for these goods gives a null SPQTY from the LEFT JOIN.
        l.sysQty = find.decimal(QStringLiteral("SPQTY"));
        l.pdQty = row.qty;
        l.qty = l.pdQty - l.sysQty;
        find.close();
        // The index is recorded before the push, so it equals the position the new line is about
        // to take.
        lineOfGoods.emplace(code, out.lines.size());
        out.lines.push_back(l);
    }
    // Nothing was written in this transaction; committing ends it once every row has been looked
    // up.
    tx.commit();
    return out;
}

} // namespace hemu::bills
