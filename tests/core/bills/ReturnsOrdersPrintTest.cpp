/*
 * Prints a freshly saved two-line bill of each of five kinds through that kind's default report
 * template and checks the first page. The bill's header and lines are read with SELECT * from the
 * kind's header and line tables, with the lines ordered by SH. They are wrapped as the MasterDs
 * and DetailDs datasets, given the standard date and company variables, and passed to
 * prepareReport.
 */
#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillService.h"
#include "core/printing/DefaultTemplates.h"
#include "core/printing/ReportData.h"
#include "core/printing/ReportEngine.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

// Each of these kinds prints its stored bill through its own default template: the header
// row and the lines read with the statements the windows use, every line on the page.
TEST(ReturnsOrdersPrint, EachKindPrintsItsStoredBill)
{
    BillFixture f;
    BillService svc(f.dm());
    for (KindId id : {KindId::SalesReturn, KindId::PurchaseReceipt, KindId::PurchaseReturn,
                      KindId::CustomerOrder, KindId::PurchaseOrder}) {
        const BillKind& k = billKind(id);
        BillDocument doc = f.bill(id, {{"G1", "3", "2.5"}, {"G2", "4", "1.25"}});
        // The bill is only saved, not audited, so printing works from a draft.
        const QString code = svc.saveNew(k, doc);
        const fb::ResultSet master = fb::select(
            f.set().connection(), QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode").arg(k.headerTable),
            {{QStringLiteral("sCode"), code}});
        const fb::ResultSet detail = fb::select(
            f.set().connection(),
            QStringLiteral("SELECT * FROM %1  WHERE BILLCODE=:sCode  ORDER BY SH ASC").arg(k.lineTable),
            {{QStringLiteral("sCode"), code}});
        printing::ReportData data;
        data.master = printing::ReportDataset::fromResultSet(QStringLiteral("MasterDs"), master);
        data.detail = printing::ReportDataset::fromResultSet(QStringLiteral("DetailDs"), detail);
        data.setStandardVariables(QDate::currentDate(), QDate::currentDate(), f.dm().company());
        const printing::PreparedReport rep =
            printing::prepareReport(printing::defaultTemplate(k.printKind), data);
        // At least one page must come out; the bill type names the failing kind.
        ASSERT_GE(rep.pageCount(), 1) << k.billType.toStdString();
        QStringList texts;
        for (const printing::PreparedItem& item : rep.pages[0].items)
            texts << item.text;
        // All texts of the first page are joined with '|' so that a single search finds the bill
        // code and text from the G2 line, and shows that no 表达式错误 marker appears.
        const QString all = texts.join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(code)) << code.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("名称G2"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("表达式错误")))
            << k.prefix.toStdString() << all.toStdString();
    }
}
