/*
 * Exports a prepared report to an .xlsx workbook through libxlsxwriter. Column positions come from
 * the left edges of the template's detail-band items. The text items of each prepared band are
 * grouped into sheet rows by their top edge and into columns by their left edge. Numeric values
 * become number cells whose format copies the decimal places of the printed text, and other texts
 * in one column are joined into a single string cell.
 */
#include "core/printing/ReportXlsx.h"

#include <algorithm>
#include <map>

#include <QFile>

#include <xlsxwriter.h>

#include "core/printing/ValueFormat.h"

namespace hemu::printing {

namespace {

// Closes the workbook on any exit that skips the explicit close, such as an exception; exportXlsx
// sets closed before its own workbook_close, so the workbook is closed only once.
struct WorkbookCloser
{
    lxw_workbook* wb;
    bool closed = false;
    ~WorkbookCloser()
    {
        if (!closed)
            workbook_close(wb);
    }
};

/// Column boundaries from the detail band: a cell goes to the column whose span holds its
/// left edge.
std::vector<double> columnStarts(const ReportTemplate& t)
{
    std::vector<double> starts;
    // Only text-like kinds define columns; lines, rectangles and images are ignored. Adding the
    // left margin turns edges into page coordinates.
    if (const ReportBand* d = t.band(BandType::Detail))
        for (const ReportItem& it : d->items)
            if (it.kind == ItemKind::Text || it.kind == ItemKind::Field || it.kind == ItemKind::PageNumber ||
                it.kind == ItemKind::Barcode)
                starts.push_back(it.rect.left() + t.page.marginLeft);
    std::sort(starts.begin(), starts.end());
    // Edges closer than 0.5 mm count as one column; e.g. 20.0, 20.3 and 45.0 give columns at 20.0
    // and 45.0.
    starts.erase(
        std::unique(starts.begin(), starts.end(), [](double a, double b) { return std::abs(a - b) < 0.5; }),
        starts.end());
    // With no text-like detail item, the sheet has a single column starting at 0.
    if (starts.empty())
        starts.push_back(0);
    return starts;
}

int columnOf(const std::vector<double>& starts, double left)
{
    int c = 0;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (left + 0.5 >= starts[i])
            c = static_cast<int>(i);
    return c;
}

/// The cell format that shows as many places as the printed text did.
QString numberFormatFor(const QString& printed)
{
    // Places are counted after the last dot, and a comma in the text selects a thousands
    // separator: "1,234.50" gives "#,##0.00", and "12" gives "0".
    const qsizetype dot = printed.lastIndexOf(QLatin1Char('.'));
    const int places = dot < 0 ? 0 : static_cast<int>(printed.size() - dot - 1);
    const QString base = printed.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    return places <= 0 ? base : base + QLatin1Char('.') + QString(places, QLatin1Char('0'));
}

} // namespace

bool exportXlsx(const PreparedReport& report, const QString& path, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("无法创建文件：%1").arg(path);
        return false;
    }
    WorkbookCloser closer{wb};
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::map<QString, lxw_format*> numberFormats;
    // Caches one lxw_format per format string, so columns with the same places share one workbook
    // format.
    const auto numberFormat = [&](const QString& f) {
        auto it = numberFormats.find(f);
        if (it != numberFormats.end())
            return it->second;
        lxw_format* fmt = workbook_add_format(wb);
        format_set_num_format(fmt, f.toUtf8().constData());
        numberFormats[f] = fmt;
        return fmt;
    };

    const ReportTemplate& t = report.tpl;
    const std::vector<double> starts = columnStarts(t);
    if (const ReportBand* d = t.band(BandType::Detail)) {
        for (const ReportItem& it : d->items) {
            // When several detail items fall into one column, the last one sets its width; a 30 mm
            // item gives 15 characters, and no column is narrower than 6.
            const int c = columnOf(starts, it.rect.left() + t.page.marginLeft);
            // Millimetres to character widths, roughly two millimetres per character.
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::max(6.0, it.rect.width() / 2.0), nullptr);
        }
    }

    // Sheet row counter; it advances once per group of items sharing a top edge, across all bands
    // and pages.
    int row = 0;
    bool headerDone = false;
    for (const PreparedPage& page : report.pages) {
        for (const PreparedBand& band : page.bands) {
            // The page header once (a bill's customer and date live there), page footers never.
            if (band.type == BandType::PageFooter ||
                (band.type == BandType::PageHeader && &page != &report.pages.front()))
                continue;
            // The master header is written only the first time it appears, even when it repeats on
            // every page.
            if (band.type == BandType::MasterHeader) {
                if (headerDone)
                    continue;
                headerDone = true;
            }
            if (band.type == BandType::Detail && band.row < 0)
                continue; // padding rows of bill paper
            // Items of one band may stand on several lines: one sheet row per distinct top.
            std::map<long, std::vector<const PreparedItem*>> lines;
            for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
                const PreparedItem& pi = page.items[static_cast<std::size_t>(i)];
                const ItemKind k = report.itemOf(pi).kind;
                if (k == ItemKind::Line || k == ItemKind::Rect || k == ItemKind::Image)
                    continue;
                if (pi.text.isEmpty())
                    continue;
                // Tops are bucketed to the nearest half millimetre: 12.2 mm gives key 24 and 12.4
                // mm gives 25. The std::map orders the lines from top to bottom.
                lines[std::lround(pi.rect.top() * 2)].push_back(&pi);
            }
            for (auto& [top, items] : lines) {
                (void)top;
                std::map<int, QString> texts;
                for (const PreparedItem* pi : items) {
                    const int c = columnOf(starts, pi->rect.left());
                    Decimal d;
                    // A value becomes a number cell only when it is the first item in its column
                    // on this line and is a Decimal, int or long long that toDecimal accepts; it
                    // is written rounded to 4 places, in a format matching the printed text.
                    if (!texts.count(c) && pi->value.isValid() &&
                        (isDecimal(pi->value) || pi->value.metaType().id() == QMetaType::Int ||
                         pi->value.metaType().id() == QMetaType::LongLong) &&
                        toDecimal(pi->value, &d)) {
                        worksheet_write_number(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c),
                                               d.rounded(4).toDouble(),
                                               numberFormat(numberFormatFor(pi->text)));
                        // Marker telling the string pass below that this column already holds a
                        // number.
                        texts[c] = QStringLiteral("#");
                        continue;
                    }
                    // Other texts in the same column are joined with a space, in the band's item
                    // order.
                    texts[c] += (texts[c].isEmpty() ? QString() : QStringLiteral(" ")) + pi->text;
                }
                for (const auto& [c, text] : texts) {
                    if (text == QLatin1String("#"))
                        continue;
                    // The report title and the column titles are bold.
                    const bool strong =
                        band.type == BandType::MasterHeader || band.type == BandType::ReportTitle;
                    worksheet_write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(c),
                                           text.toUtf8().constData(), strong ? bold : nullptr);
                }
                ++row;
            }
        }
    }
    // Set first so the closer does not close the workbook again; the return code here reports
    // failures to write the file.
    closer.closed = true;
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1（%2）").arg(path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

} // namespace hemu::printing
