#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace hemu::printing {

/// File extension of exported templates (without the dot) and the filter of file dialogs.
inline QString templateFileSuffix()
{
    return QStringLiteral("hmr");
}
inline QString templateFileFilter()
{
    return QStringLiteral("报表格式文件 (*.hmr)");
}

/// The font templates print with unless they name another. WenQuanYi Micro Hei maps its
/// glyphs back to the right characters in PDF files (text stays searchable); Noto CJK is the
/// fallback for characters it lacks.
inline QString defaultFontFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

/// Current version of the template document; older versions are read, newer refused.
inline constexpr int kTemplateVersion = 1;

enum class BandType
{
    ReportTitle,  // first page only, at the top
    PageHeader,   // top of every page (below the title on page 1)
    MasterHeader, // column titles above the detail rows; repeated on every page when asked
    Detail,       // once per detail record
    MasterFooter, // once after the last detail record: totals, amount in words, signatures
    PageFooter,   // bottom of every page
};
inline constexpr int kBandTypeCount = 6;

enum class ItemKind
{
    Text,       // text with embedded [expressions]
    Field,      // one data column, e.g. DetailDs."SPNAME"
    Line,       // from the top-left to the bottom-right corner of its rectangle
    Rect,       // rectangle outline (and fill)
    Image,      // PNG/JPEG bytes stretched into the rectangle keeping the aspect ratio
    Barcode,    // zint symbol of an expression's text
    PageNumber, // text, by default "第[Page]页 共[TotalPages]页"
};

enum class HAlign
{
    Left,
    Center,
    Right
};
enum class VAlign
{
    Top,
    Middle,
    Bottom
};

struct FontSpec
{
    QString family;  // empty: the template's font
    double size = 0; // points; 0: the template's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

/// Frame lines of an item, width in millimetres.
struct Border
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2;
    bool any() const { return left || top || right || bottom; }
    void setAll(bool on) { left = top = right = bottom = on; }
    friend bool operator==(const Border&, const Border&) = default;
};

/// One object on a band. Geometry in millimetres relative to the band's top-left corner.
struct ReportItem
{
    ItemKind kind = ItemKind::Text;
    QString name;
    QRectF rect;
    /// Text: literal text with [expressions]; Field: "Dataset.FIELD"; Barcode: an expression
    /// (with or without brackets) giving the encoded text; PageNumber: as Text.
    QString text;
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wordWrap = false;
    Border border;
    /// Number format: "money", "price", "count" (the program's MoneySet/PriceSet/CountSet),
    /// a pattern such as "0.00" or "#,##0.00", or empty for the value as stored.
    QString format;
    QColor color = Qt::black;
    QColor fill;                                // invalid: transparent
    double lineWidth = 0.2;                     // Line and Rect
    QByteArray image;                           // Image
    QString symbology = QStringLiteral("auto"); // Barcode: auto, EAN13, EAN8, Code128, Code39, QR
    bool showText = true;                       // Barcode: human-readable text below the bars
    friend bool operator==(const ReportItem&, const ReportItem&) = default;
};

struct ReportBand
{
    BandType type = BandType::Detail;
    double height = 8;             // millimetres
    bool repeatOnEveryPage = true; // MasterHeader only
    std::vector<ReportItem> items;
    friend bool operator==(const ReportBand&, const ReportBand&) = default;
};

struct PageSetup
{
    double width = 210; // paper in portrait, millimetres
    double height = 297;
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    /// Detail rows per page; 0 fits as many as the page holds (bill paper uses 10).
    int rowsPerPage = 0;
    /// Pads the last page with empty, framed detail rows up to rowsPerPage.
    bool fillEmptyRows = false;
    /// The laid-out size: width and height swapped for landscape.
    QSizeF size() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

/// A print template: page, default font and bands. Stored as JSON in Reports.REPORTOBJ and
/// in exported ".hmr" files (format described in docs/printing.md).
struct ReportTemplate
{
    QString name;
    PageSetup page;
    FontSpec font{defaultFontFamily(), 10};
    std::vector<ReportBand> bands; // kept in BandType order, at most one band per type

    ReportBand* band(BandType t);
    const ReportBand* band(BandType t) const;
    /// The band of that type, created (empty, with the given height) when missing. Adding a
    /// band invalidates references to the others.
    ReportBand& ensureBand(BandType t, double height = 8);
    void removeBand(BandType t);
    /// The font an item is drawn with: its own values where set, else the template's.
    FontSpec effectiveFont(const ReportItem& item) const;

    QByteArray toJson() const;
    /// Reads a template document; on failure returns nothing and sets *error to a message
    /// fit for the user ("不是有效的报表格式文件：…").
    static std::optional<ReportTemplate> fromJson(const QByteArray& data, QString* error = nullptr);
    friend bool operator==(const ReportTemplate&, const ReportTemplate&) = default;
};

QString bandTypeName(BandType t);    // "detail"
QString bandTypeCaption(BandType t); // "明细数据"
std::optional<BandType> bandTypeFromName(const QString& name);
QString itemKindName(ItemKind k);    // "text"
QString itemKindCaption(ItemKind k); // "文本"
std::optional<ItemKind> itemKindFromName(const QString& name);

} // namespace hemu::printing
