/*
 * Turns a template and its data into prepared pages in two passes. layOut decides, from band
 * heights and page margins, which bands go at which vertical offset on each page and which detail
 * record each detail band shows. prepareReport then walks those placements, positions every item
 * and evaluates its text with a single ExpressionEvaluator. That evaluator is given the page
 * number, page total and row range before each page and the current record before each band, so
 * page-count expressions see the final total.
 */
#include "core/printing/ReportEngine.h"

#include "core/printing/Expression.h"
#include "core/printing/ValueFormat.h"

namespace hemu::printing {

namespace {

// Tolerance for comparing millimetre sums, so a band that fits exactly is not pushed to the next
// page by rounding.
constexpr double kEpsilon = 1e-6;
// A template whose bands never fit would otherwise lay out pages forever.
constexpr int kMaxPages = 100000;

// row is the detail record index, -1 for bands not tied to a record, -2 for an empty padding row.
struct Placement
{
    int band;
    double y;
    int row;
};

struct PageLayout
{
    std::vector<Placement> bands;
    int firstRow = 0;
    int lastRow = -1;
};

// First band of the type wins; -1 when the template has none, and later bands of the same type are
// ignored.
int bandIndex(const ReportTemplate& t, BandType type)
{
    for (std::size_t i = 0; i < t.bands.size(); ++i)
        if (t.bands[i].type == type)
            return static_cast<int>(i);
    return -1;
}

std::vector<PageLayout> layOut(const ReportTemplate& t, int rows)
{
    const int title = bandIndex(t, BandType::ReportTitle);
    const int pageHeader = bandIndex(t, BandType::PageHeader);
    const int header = bandIndex(t, BandType::MasterHeader);
    const int detail = bandIndex(t, BandType::Detail);
    const int footer = bandIndex(t, BandType::MasterFooter);
    const int pageFooter = bandIndex(t, BandType::PageFooter);
    // A missing band (-1) counts as 0 mm high.
    const auto height = [&t](int b) { return b >= 0 ? t.bands[static_cast<std::size_t>(b)].height : 0.0; };

    const QSizeF size = t.page.size();
    const double top = t.page.marginTop;
    // Lowest y that detail and footer bands may reach, leaving room for the page footer; e.g. a
    // 297 mm page with a 10 mm bottom margin and a 15 mm page footer gives 272.
    const double limit = size.height() - t.page.marginBottom - height(pageFooter);
    const int perPage = t.page.rowsPerPage;
    const double detailHeight = height(detail);
    // Without a detail band no records are placed, so the result is a single page of title,
    // headers and footer.
    if (detail < 0)
        rows = 0;

    std::vector<PageLayout> pages;
    int r = 0;
    // A template without a master footer has nothing left to place once the records run out.
    bool footerDone = footer < 0;
    while (static_cast<int>(pages.size()) < kMaxPages) {
        const bool first = pages.empty();
        PageLayout page;
        page.firstRow = r;
        double y = top;
        const auto place = [&](int b, int row) {
            page.bands.push_back(Placement{b, y, row});
            y += height(b);
        };
        if (first && title >= 0)
            place(title, -1);
        if (pageHeader >= 0)
            place(pageHeader, -1);
        // The column header prints on the first page and on later pages only when marked
        // repeatOnEveryPage.
        if (header >= 0 && (first || t.bands[static_cast<std::size_t>(header)].repeatOnEveryPage))
            place(header, -1);

        int onPage = 0;
        while (r < rows) {
            if (perPage > 0 && onPage >= perPage)
                break;
            // A record taller than the free space still gets a page of its own.
            if (y + detailHeight > limit + kEpsilon && onPage > 0)
                break;
            place(detail, r);
            ++r;
            ++onPage;
        }
        page.lastRow = r - 1;
        // Records are exhausted on this page, so padding and the master footer may follow here.
        if (r >= rows) {
            if (t.page.fillEmptyRows && perPage > 0 && detail >= 0 && detailHeight > 0) {
                // Padding rows are only added on the last record page, up to rowsPerPage or until
                // space runs out.
                while (onPage < perPage && y + detailHeight <= limit + kEpsilon) {
                    place(detail, -2);
                    ++onPage;
                }
            }
            // The footer goes here if it fits, or unconditionally on a page with no records or
            // padding, so an over-tall footer cannot cause endless empty pages.
            if (!footerDone && (y + height(footer) <= limit + kEpsilon || onPage == 0)) {
                place(footer, -1);
                footerDone = true;
            }
        }
        if (pageFooter >= 0) {
            // The page footer is pinned at limit, not placed after the last band.
            y = limit;
            place(pageFooter, -1);
        }
        pages.push_back(std::move(page));
        // Otherwise another page follows, e.g. one holding only headers and the footer that did
        // not fit.
        if (r >= rows && footerDone)
            break;
    }
    return pages;
}

} // namespace

PreparedReport prepareReport(const ReportTemplate& tpl, const ReportData& data)
{
    PreparedReport out;
    out.tpl = tpl;
    out.pageSize = tpl.page.size();
    const std::vector<PageLayout> layout = layOut(tpl, data.detail.rowCount());
    const int total = static_cast<int>(layout.size());

    ExpressionEvaluator ev(data);
    out.pages.reserve(layout.size());
    for (int p = 0; p < total; ++p) {
        const PageLayout& pl = layout[static_cast<std::size_t>(p)];
        PreparedPage page;
        page.firstRow = pl.firstRow;
        page.lastRow = pl.lastRow;
        ev.setPage(p + 1, total, pl.firstRow, pl.lastRow);
        for (const Placement& pb : pl.bands) {
            const ReportBand& band = tpl.bands[static_cast<std::size_t>(pb.band)];
            PreparedBand prepared;
            prepared.type = band.type;
            prepared.top = pb.y;
            prepared.row = pb.row;
            prepared.firstItem = static_cast<int>(page.items.size());
            // Bands without a record and padding rows evaluate with row -1.
            ev.setRow(pb.row >= 0 ? pb.row : -1);
            for (std::size_t i = 0; i < band.items.size(); ++i) {
                const ReportItem& it = band.items[i];
                PreparedItem pi;
                pi.band = pb.band;
                pi.item = static_cast<int>(i);
                // Item rects are relative to their band; the band's y already includes the top
                // margin, so only the left margin is added.
                pi.rect = it.rect.translated(tpl.page.marginLeft, pb.y);
                pi.row = pb.row;
                // Padding rows keep empty text and value, drawing only frames and fills.
                if (pb.row != -2) {
                    switch (it.kind) {
                    case ItemKind::Text:
                    case ItemKind::PageNumber:
                        pi.text = ev.expand(it.text, it.format, &pi.value);
                        break;
                    case ItemKind::Field:
                        // A bare field name is wrapped as one field reference, e.g. "Name" becomes
                        // "[Name]".
                        pi.text = ev.expand(it.text.contains(QLatin1Char('['))
                                                ? it.text
                                                : QLatin1Char('[') + it.text + QLatin1Char(']'),
                                            it.format, &pi.value);
                        break;
                    case ItemKind::Barcode:
                        // Bracketed barcode text is expanded as template text without a format;
                        // otherwise the whole text is one expression formatted with the report's
                        // number formats, and blank text leaves the barcode empty.
                        if (it.text.contains(QLatin1Char('['))) {
                            pi.text = ev.expand(it.text, QString());
                        } else if (!it.text.trimmed().isEmpty()) {
                            QString error;
                            const QVariant v = ev.evaluate(it.text, &error);
                            pi.text = error.isEmpty() ? formatValue(v, QString(), data.formats)
                                                      : ExpressionEvaluator::errorText(error);
                        }
                        break;
                    case ItemKind::Line:
                    case ItemKind::Rect:
                    case ItemKind::Image:
                        break;
                    }
                }
                page.items.push_back(std::move(pi));
            }
            // Count of items this band added, so exports can slice page.items per band.
            prepared.itemCount = static_cast<int>(page.items.size()) - prepared.firstItem;
            page.bands.push_back(prepared);
        }
        out.pages.push_back(std::move(page));
    }
    return out;
}

} // namespace hemu::printing
