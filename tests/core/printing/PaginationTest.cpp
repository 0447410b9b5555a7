/*
 * Checks how prepareReport splits a list report into pages. A template with a page header, column
 * titles, a detail row, totals and a page footer is laid out over a detail dataset of n rows,
 * where row i has quantity i+1. Each prepared page is then searched for bands by type. The cases
 * are: a fixed number of rows per page with padding, rows filling the space left by height, totals
 * pushed onto a new page, titles that do not repeat, empty data, bands taller than the page, and
 * item coordinates.
 */
#include <gtest/gtest.h>

#include "common/Decimal.h"
#include "core/printing/ReportEngine.h"

using namespace hemu;
using namespace hemu::printing;

namespace {

ReportItem textItem(const QString& text, double height)
{
    // Each item is 80 mm wide at its band's origin, with the band's height, so a band's first item
    // shows where the band was placed.
    ReportItem it;
    it.text = text;
    it.rect = QRectF(0, 0, 80, height);
    return it;
}

/// 100 mm wide pages: header 10, column titles 8, rows 7, totals 10, page footer 8.
ReportTemplate listTemplate(double pageHeight, int rowsPerPage, bool fill)
{
    ReportTemplate t;
    t.page.width = 100;
    t.page.height = pageHeight;
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 5;
    // A value of 0 lets the available height decide how many rows fit on a page. fillEmptyRows
    // pads the last page up to rowsPerPage.
    t.page.rowsPerPage = rowsPerPage;
    t.page.fillEmptyRows = fill;
    t.ensureBand(BandType::PageHeader, 10).items.push_back(textItem(QStringLiteral("页眉[Page]"), 10));
    t.ensureBand(BandType::MasterHeader, 8).items.push_back(textItem(QStringLiteral("商品名称"), 8));
    t.ensureBand(BandType::Detail, 7)
        .items.push_back(textItem(QStringLiteral("[Line] [DetailDs.\"SPNAME\"]"), 7));
    t.ensureBand(BandType::MasterFooter, 10)
        .items.push_back(textItem(QStringLiteral("合计 [Sum(DetailDs.SPQTY)]"), 10));
    t.ensureBand(BandType::PageFooter, 8)
        .items.push_back(
            textItem(QStringLiteral("小计 [PageSum(DetailDs.SPQTY)] 第[Page]页共[TotalPages]页"), 8));
    return t;
}

ReportData rows(int n)
{
    ReportData d;
    d.detail.name = QStringLiteral("DetailDs");
    d.detail.columns = {QStringLiteral("SPNAME"), QStringLiteral("SPQTY")};
    // The quantities 1..n form an arithmetic series, so the sum over any run of record numbers can
    // be checked with sumOf.
    for (int i = 0; i < n; ++i)
        d.detail.rows.push_back(
            {QStringLiteral("货品%1").arg(i + 1), QVariant::fromValue(Decimal::fromInt(i + 1))});
    return d;
}

std::vector<const PreparedBand*> bandsOf(const PreparedPage& p, BandType t)
{
    std::vector<const PreparedBand*> out;
    for (const PreparedBand& b : p.bands)
        if (b.type == t)
            out.push_back(&b);
    return out;
}

QString textOf(const PreparedPage& p, const PreparedBand& b)
{
    // This reads only the band's first item, and each band in listTemplate holds exactly one item.
    return p.items[static_cast<std::size_t>(b.firstItem)].text;
}

int sumOf(int first, int last)
{
    // This is the sum of the integers first..last. For example, sumOf(21, 25) = (21 + 25) × 5 / 2
    // = 115, the page sum of the last page below.
    return (first + last) * (last - first + 1) / 2;
}

} // namespace

TEST(PaginationTest, FixedRowsPerPageRepeatHeadersAndPadTheLastPage)
{
    // 25 rows at 10 per page gives 3 pages. The last page holds 5 records plus 5 padding rows.
    const PreparedReport r = prepareReport(listTemplate(140, 10, true), rows(25));
    ASSERT_EQ(r.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const PreparedPage& page = r.pages[static_cast<std::size_t>(p)];
        ASSERT_EQ(bandsOf(page, BandType::PageHeader).size(), 1u) << p;
        ASSERT_EQ(bandsOf(page, BandType::MasterHeader).size(), 1u) << p;
        EXPECT_EQ(textOf(page, *bandsOf(page, BandType::PageHeader)[0]), QStringLiteral("页眉%1").arg(p + 1));
        const auto details = bandsOf(page, BandType::Detail);
        ASSERT_EQ(details.size(), 10u) << "every page holds ten rows, the last padded";
        // The page footer sums only this page's rows and knows the page count.
        const int first = p * 10 + 1;
        // The last page covers records 21..25, not 21..30, because padding rows add nothing to the
        // page sum.
        const int last = std::min(25, first + 9);
        EXPECT_EQ(textOf(page, *bandsOf(page, BandType::PageFooter)[0]),
                  QStringLiteral("小计 %1 第%2页共3页").arg(sumOf(first, last)).arg(p + 1));
        // The page footer sits at the bottom margin whatever the content above.
        EXPECT_DOUBLE_EQ(bandsOf(page, BandType::PageFooter)[0]->top, 140 - 5 - 8);
    }
    const PreparedPage& last = r.pages[2];
    const auto details = bandsOf(last, BandType::Detail);
    EXPECT_EQ(textOf(last, *details[0]), QStringLiteral("21 货品21"));
    // Records are numbered from zero in row, so the 25th record is 24. Padding bands carry row -2
    // and print empty text.
    EXPECT_EQ(details[4]->row, 24);
    EXPECT_EQ(details[5]->row, -2) << "padding rows carry no record";
    EXPECT_TRUE(textOf(last, *details[5]).isEmpty());
    // The totals band appears only after the last record, and it sums all 25 quantities, which is
    // 325.
    EXPECT_TRUE(bandsOf(r.pages[0], BandType::MasterFooter).empty());
    ASSERT_EQ(bandsOf(last, BandType::MasterFooter).size(), 1u);
    EXPECT_EQ(textOf(last, *bandsOf(last, BandType::MasterFooter)[0]),
              QStringLiteral("合计 %1").arg(sumOf(1, 25)));
}

TEST(PaginationTest, RowsFillThePageAndTheTotalsMoveToANewPageWhenTheyDoNotFit)
{
    // 100 mm page: rows start at 5+10+8 = 23 mm, the page footer begins at 87 mm: nine rows.
    PreparedReport r = prepareReport(listTemplate(100, 0, false), rows(25));
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(bandsOf(r.pages[0], BandType::Detail).size(), 9u);
    // 25 rows split 9 + 9 + 7. On page 3 the rows end at 23 + 7 × 7 = 72 mm, and the 10 mm totals
    // end at 82 mm, which still fits above 87.
    EXPECT_EQ(bandsOf(r.pages[2], BandType::Detail).size(), 7u);
    EXPECT_EQ(bandsOf(r.pages[2], BandType::MasterFooter).size(), 1u);

    // 27 rows fill three pages exactly; the totals get a fourth page with the headers.
    r = prepareReport(listTemplate(100, 0, false), rows(27));
    ASSERT_EQ(r.pageCount(), 4);
    EXPECT_TRUE(bandsOf(r.pages[3], BandType::Detail).empty());
    EXPECT_EQ(bandsOf(r.pages[3], BandType::MasterHeader).size(), 1u);
    ASSERT_EQ(bandsOf(r.pages[3], BandType::MasterFooter).size(), 1u);
    EXPECT_EQ(textOf(r.pages[3], *bandsOf(r.pages[3], BandType::PageFooter)[0]),
              QStringLiteral("小计 0 第4页共4页"));
}

TEST(PaginationTest, ColumnTitlesOnlyOnTheFirstPageWhenNotRepeated)
{
    ReportTemplate t = listTemplate(100, 0, false);
    // Without the titles, pages after the first start rows at 15 mm: (87 − 15) / 7 = 10.3, so 10
    // rows fit.
    t.band(BandType::MasterHeader)->repeatOnEveryPage = false;
    const PreparedReport r = prepareReport(t, rows(25));
    ASSERT_GE(r.pageCount(), 2);
    EXPECT_EQ(bandsOf(r.pages[0], BandType::MasterHeader).size(), 1u);
    EXPECT_TRUE(bandsOf(r.pages[1], BandType::MasterHeader).empty());
    EXPECT_EQ(bandsOf(r.pages[1], BandType::Detail).size(), 10u)
        << "the space of the titles takes one more row";
}

TEST(PaginationTest, EmptyDataAndOversizedBandsStillEnd)
{
    // Zero records still give one page of ten padding rows, plus the totals.
    PreparedReport r = prepareReport(listTemplate(140, 10, true), rows(0));
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(bandsOf(r.pages[0], BandType::Detail).size(), 10u) << "an empty bill still shows its ten lines";
    EXPECT_EQ(bandsOf(r.pages[0], BandType::MasterFooter).size(), 1u);

    ReportTemplate huge = listTemplate(100, 0, false);
    // Even bands taller than the page must let pagination finish. Each record takes a page of its
    // own, and the totals take one more: 3 + 1 = 4.
    huge.band(BandType::Detail)->height = 500;
    huge.band(BandType::MasterFooter)->height = 500;
    r = prepareReport(huge, rows(3));
    EXPECT_EQ(r.pageCount(), 4) << "one page per record, then the totals";

    ReportTemplate noDetail;
    noDetail.ensureBand(BandType::ReportTitle, 10).items.push_back(textItem(QStringLiteral("标题"), 10));
    // With no detail band, the 50 records are never iterated. The only output is the title's
    // single item.
    r = prepareReport(noDetail, rows(50));
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.pages[0].items.size(), 1u);
}

TEST(PaginationTest, ItemsArePlacedAtTheirBandPositionPlusMargins)
{
    const PreparedReport r = prepareReport(listTemplate(140, 10, true), rows(2));
    const PreparedPage& p = r.pages[0];
    const PreparedBand& firstRow = *bandsOf(p, BandType::Detail)[0];
    // The first row starts at the top margin 5, plus the header 10, plus the titles 8, which is
    // 23. The item's x offset 0 plus the left margin gives 5.
    EXPECT_DOUBLE_EQ(firstRow.top, 5 + 10 + 8);
    EXPECT_DOUBLE_EQ(p.items[static_cast<std::size_t>(firstRow.firstItem)].rect.top(), 23);
    EXPECT_DOUBLE_EQ(p.items[static_cast<std::size_t>(firstRow.firstItem)].rect.left(), 5);
}
