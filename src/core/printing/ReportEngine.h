#pragma once

#include <vector>

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include "core/printing/ReportData.h"
#include "core/printing/ReportTemplate.h"

namespace hemu::printing {

/// One object placed on a prepared page, with its text already evaluated.
struct PreparedItem
{
    int band = 0;   // index into the template's bands
    int item = 0;   // index into that band's items
    QRectF rect;    // millimetres from the page's top-left corner
    QString text;   // evaluated text (Text, Field, PageNumber) or encoded data (Barcode)
    QVariant value; // the value when the text is one expression (spreadsheet export)
    int row = -1;   // detail record of a detail band (-1 elsewhere, -2 for a padding row)
};

/// A band instance on a page, for exports that need the table's row structure.
struct PreparedBand
{
    BandType type = BandType::Detail;
    double top = 0; // millimetres from the top edge of the page
    int row = -1;
    int firstItem = 0; // range in PreparedPage::items
    int itemCount = 0;
};

struct PreparedPage
{
    std::vector<PreparedItem> items;
    std::vector<PreparedBand> bands;
    int firstRow = 0; // detail records printed on this page
    int lastRow = -1;
};

/// A template laid out against its data: pages of placed, evaluated objects, ready to paint
/// onto any device or export.
struct PreparedReport
{
    ReportTemplate tpl;
    QSizeF pageSize; // millimetres
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    const ReportItem& itemOf(const PreparedItem& p) const
    {
        return tpl.bands[static_cast<std::size_t>(p.band)].items[static_cast<std::size_t>(p.item)];
    }
};

/// Lays out the template: report title on the first page, page header and (repeated)
/// column header on every page, one detail band per detail record — at most
/// page.rowsPerPage per page when set, padded with empty framed rows on the last page when
/// page.fillEmptyRows is set — the master footer after the last record (moved to a new page
/// when it does not fit) and the page footer at the bottom of every page. Never throws on
/// bad expressions; they print as error text.
PreparedReport prepareReport(const ReportTemplate& tpl, const ReportData& data);

} // namespace hemu::printing
