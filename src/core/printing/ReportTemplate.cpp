/*
 * Converts print templates to and from their JSON document and holds the name tables for band
 * types and item kinds. toJson walks the page, the default font and the bands, and hands each item
 * to itemToJson, which writes only values that differ from a default-constructed ReportItem.
 * fromJson checks the format tag, the version and the paper size, then rebuilds bands through
 * ensureBand and items through itemFromJson, which restores the same defaults for omitted keys.
 * The first error stops reading and yields no template, with a message prefixed for the user. The
 * name tables are indexed by enum value, so their order must follow the enum declarations.
 */
#include "core/printing/ReportTemplate.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace hemu::printing {

namespace {

// Value of the root "format" key; fromJson refuses any document whose tag differs, so changing it
// makes every stored template unreadable.
const QString kFormatTag = QStringLiteral("hemu-report");

// Maps a band type to its name in the document and to its caption for the user.
struct BandName
{
    BandType type;
    const char* name;
    const char* caption;
};
// Indexed directly by the BandType value in bandTypeName and bandTypeCaption, so entries must stay
// in enum order, one per enumerator; the document names must not change or stored templates stop
// parsing.
constexpr std::array<BandName, kBandTypeCount> kBandNames = {{
    {BandType::ReportTitle, "reportTitle", "报表标题"},
    {BandType::PageHeader, "pageHeader", "页眉"},
    {BandType::MasterHeader, "masterHeader", "表头"},
    {BandType::Detail, "detail", "明细数据"},
    {BandType::MasterFooter, "masterFooter", "表尾合计"},
    {BandType::PageFooter, "pageFooter", "页脚"},
}};

struct KindName
{
    ItemKind kind;
    const char* name;
    const char* caption;
};
// Same rule as kBandNames: indexed by the ItemKind value, one entry per enumerator in declaration
// order, so the size 7 must grow with the enum.
constexpr std::array<KindName, 7> kKindNames = {{
    {ItemKind::Text, "text", "文本"},
    {ItemKind::Field, "field", "数据字段"},
    {ItemKind::Line, "line", "线条"},
    {ItemKind::Rect, "rect", "矩形框"},
    {ItemKind::Image, "image", "图片"},
    {ItemKind::Barcode, "barcode", "条形码"},
    {ItemKind::PageNumber, "pageNumber", "页码"},
}};

// Millimetres rounded to 1/100 keep the document readable without visible loss.
double mm(double v)
{
    // For example 12.345678 becomes round(1234.5678) / 100 = 12.35; fromJson reads the rounded
    // value, so saving and loading can move geometry by up to 0.005 mm.
    return std::round(v * 100.0) / 100.0;
}

// Document spelling of a horizontal alignment; the trailing return only covers a value outside the
// enumerators.
QString alignName(HAlign a)
{
    switch (a) {
    case HAlign::Left:
        return QStringLiteral("left");
    case HAlign::Center:
        return QStringLiteral("center");
    case HAlign::Right:
        return QStringLiteral("right");
    }
    return QStringLiteral("left");
}

// Same as alignName; a value outside the enumerators falls back to middle, the VAlign default.
QString valignName(VAlign a)
{
    switch (a) {
    case VAlign::Top:
        return QStringLiteral("top");
    case VAlign::Middle:
        return QStringLiteral("middle");
    case VAlign::Bottom:
        return QStringLiteral("bottom");
    }
    return QStringLiteral("middle");
}

// Writes only the fields that are set, so a FontSpec with an empty family, size 0 and no styles
// becomes an empty object, meaning the template's font.
QJsonObject fontToJson(const FontSpec& f)
{
    QJsonObject o;
    if (!f.family.isEmpty())
        o[QStringLiteral("family")] = f.family;
    if (f.size > 0)
        o[QStringLiteral("size")] = f.size;
    if (f.bold)
        o[QStringLiteral("bold")] = true;
    if (f.italic)
        o[QStringLiteral("italic")] = true;
    if (f.underline)
        o[QStringLiteral("underline")] = true;
    return o;
}

// Inverse of fontToJson: each missing key yields the FontSpec default (empty family, size 0, no
// styles), which effectiveFont later resolves against the template font; a missing font object
// arrives as an empty one.
FontSpec fontFromJson(const QJsonObject& o)
{
    FontSpec f;
    f.family = o.value(QStringLiteral("family")).toString();
    f.size = o.value(QStringLiteral("size")).toDouble(0);
    f.bold = o.value(QStringLiteral("bold")).toBool(false);
    f.italic = o.value(QStringLiteral("italic")).toBool(false);
    f.underline = o.value(QStringLiteral("underline")).toBool(false);
    return f;
}

QJsonObject itemToJson(const ReportItem& it)
{
    // Reference item: align, valign, color and lineWidth are written only when they differ from
    // it, and itemFromJson restores the same defaults when the key is absent.
    const ReportItem def;
    QJsonObject o;
    o[QStringLiteral("type")] = itemKindName(it.kind);
    if (!it.name.isEmpty())
        o[QStringLiteral("name")] = it.name;
    // Geometry is always written, rounded to 1/100 mm, even when zero.
    o[QStringLiteral("x")] = mm(it.rect.x());
    o[QStringLiteral("y")] = mm(it.rect.y());
    o[QStringLiteral("width")] = mm(it.rect.width());
    o[QStringLiteral("height")] = mm(it.rect.height());
    if (!it.text.isEmpty())
        o[QStringLiteral("text")] = it.text;
    // An empty font object means the item uses the template font, so the key is left out.
    const QJsonObject font = fontToJson(it.font);
    if (!font.isEmpty())
        o[QStringLiteral("font")] = font;
    if (it.align != def.align)
        o[QStringLiteral("align")] = alignName(it.align);
    if (it.valign != def.valign)
        o[QStringLiteral("valign")] = valignName(it.valign);
    if (it.wordWrap)
        o[QStringLiteral("wordWrap")] = true;
    // Sides become letters in the order l, t, r, b; e.g. left and bottom give "lb". The width is
    // stored only when at least one side is on.
    if (it.border.any()) {
        QString sides;
        if (it.border.left)
            sides += QLatin1Char('l');
        if (it.border.top)
            sides += QLatin1Char('t');
        if (it.border.right)
            sides += QLatin1Char('r');
        if (it.border.bottom)
            sides += QLatin1Char('b');
        QJsonObject b;
        b[QStringLiteral("sides")] = sides;
        b[QStringLiteral("width")] = mm(it.border.width);
        o[QStringLiteral("border")] = b;
    }
    if (!it.format.isEmpty())
        o[QStringLiteral("format")] = it.format;
    if (it.color != def.color)
        o[QStringLiteral("color")] = it.color.name();
    // An invalid fill means transparent, so it is left out instead of written as a colour name.
    if (it.fill.isValid())
        o[QStringLiteral("fill")] = it.fill.name();
    // lineWidth matters only for Line and Rect; for every other kind it is never written.
    if ((it.kind == ItemKind::Line || it.kind == ItemKind::Rect) && it.lineWidth != def.lineWidth)
        o[QStringLiteral("lineWidth")] = mm(it.lineWidth);
    // Image bytes are kept inline as Base64 text so the document stays plain JSON.
    if (it.kind == ItemKind::Image && !it.image.isEmpty())
        o[QStringLiteral("image")] = QString::fromLatin1(it.image.toBase64());
    // Barcode settings are written even when they hold their defaults.
    if (it.kind == ItemKind::Barcode) {
        o[QStringLiteral("symbology")] = it.symbology;
        o[QStringLiteral("showText")] = it.showText;
    }
    return o;
}

// Fills *it from one item object and returns false with a message in *error for an unknown type or
// a negative size. *it must be default-constructed, because absent or unrecognised alignment keys
// leave its current values in place.
bool itemFromJson(const QJsonObject& o, ReportItem* it, QString* error)
{
    // Type names match case-insensitively through itemKindFromName.
    const auto kind = itemKindFromName(o.value(QStringLiteral("type")).toString());
    if (!kind) {
        *error = QStringLiteral("未知的对象类型“%1”").arg(o.value(QStringLiteral("type")).toString());
        return false;
    }
    it->kind = *kind;
    it->name = o.value(QStringLiteral("name")).toString();
    it->rect =
        QRectF(o.value(QStringLiteral("x")).toDouble(), o.value(QStringLiteral("y")).toDouble(),
               o.value(QStringLiteral("width")).toDouble(), o.value(QStringLiteral("height")).toDouble());
    it->text = o.value(QStringLiteral("text")).toString();
    it->font = fontFromJson(o.value(QStringLiteral("font")).toObject());
    // Only "center" and "right" change the alignment; anything else, including a missing key,
    // keeps the Left default, matching toJson, which omits Left.
    const QString align = o.value(QStringLiteral("align")).toString();
    if (align == QLatin1String("center"))
        it->align = HAlign::Center;
    else if (align == QLatin1String("right"))
        it->align = HAlign::Right;
    // Likewise only "top" and "bottom" are recognised; otherwise VAlign stays Middle.
    const QString valign = o.value(QStringLiteral("valign")).toString();
    if (valign == QLatin1String("top"))
        it->valign = VAlign::Top;
    else if (valign == QLatin1String("bottom"))
        it->valign = VAlign::Bottom;
    it->wordWrap = o.value(QStringLiteral("wordWrap")).toBool(false);
    // A missing border object gives empty sides, so no frame lines, and the width falls back to
    // 0.2 mm, the Border default.
    const QJsonObject b = o.value(QStringLiteral("border")).toObject();
    const QString sides = b.value(QStringLiteral("sides")).toString();
    it->border.left = sides.contains(QLatin1Char('l'));
    it->border.top = sides.contains(QLatin1Char('t'));
    it->border.right = sides.contains(QLatin1Char('r'));
    it->border.bottom = sides.contains(QLatin1Char('b'));
    it->border.width = b.value(QStringLiteral("width")).toDouble(0.2);
    it->format = o.value(QStringLiteral("format")).toString();
    // Colours are replaced only when the key exists, so an absent color stays black and an absent
    // fill stays invalid, which means transparent.
    if (o.contains(QStringLiteral("color")))
        it->color = QColor::fromString(o.value(QStringLiteral("color")).toString());
    if (o.contains(QStringLiteral("fill")))
        it->fill = QColor::fromString(o.value(QStringLiteral("fill")).toString());
    it->lineWidth = o.value(QStringLiteral("lineWidth")).toDouble(0.2);
    if (o.contains(QStringLiteral("image")))
        it->image = QByteArray::fromBase64(o.value(QStringLiteral("image")).toString().toLatin1());
    it->symbology = o.value(QStringLiteral("symbology")).toString(QStringLiteral("auto"));
    it->showText = o.value(QStringLiteral("showText")).toBool(true);
    // Checked after all fields are read, so the message can name the item.
    if (it->rect.width() < 0 || it->rect.height() < 0) {
        *error = QStringLiteral("对象“%1”的大小不能为负数").arg(it->name);
        return false;
    }
    return true;
}

} // namespace

// t must be a declared enumerator, since it indexes kBandNames directly.
QString bandTypeName(BandType t)
{
    return QString::fromLatin1(kBandNames[static_cast<std::size_t>(t)].name);
}
QString bandTypeCaption(BandType t)
{
    return QString::fromUtf8(kBandNames[static_cast<std::size_t>(t)].caption);
}

// Linear case-insensitive search; "Detail" and "DETAIL" both give BandType::Detail, and an unknown
// name gives nullopt.
std::optional<BandType> bandTypeFromName(const QString& name)
{
    for (const auto& b : kBandNames)
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            return b.type;
    return std::nullopt;
}

QString itemKindName(ItemKind k)
{
    return QString::fromLatin1(kKindNames[static_cast<std::size_t>(k)].name);
}
QString itemKindCaption(ItemKind k)
{
    return QString::fromUtf8(kKindNames[static_cast<std::size_t>(k)].caption);
}

std::optional<ItemKind> itemKindFromName(const QString& name)
{
    for (const auto& k : kKindNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

// Linear search; returns null when the template has no band of that type.
ReportBand* ReportTemplate::band(BandType t)
{
    for (auto& b : bands)
        if (b.type == t)
            return &b;
    return nullptr;
}

const ReportBand* ReportTemplate::band(BandType t) const
{
    for (const auto& b : bands)
        if (b.type == t)
            return &b;
    return nullptr;
}

// An existing band is returned untouched and the height is ignored. Otherwise the new band goes
// before the first band of a greater type, which keeps bands sorted by BandType; e.g. with
// ReportTitle and Detail present, a new PageHeader lands between them.
ReportBand& ReportTemplate::ensureBand(BandType t, double height)
{
    if (ReportBand* b = band(t))
        return *b;
    ReportBand nb;
    nb.type = t;
    nb.height = height;
    auto pos = std::find_if(bands.begin(), bands.end(), [t](const ReportBand& b) { return b.type > t; });
    return *bands.insert(pos, nb);
}

// Erases every band of that type; has no effect when none exists.
void ReportTemplate::removeBand(BandType t)
{
    bands.erase(std::remove_if(bands.begin(), bands.end(), [t](const ReportBand& b) { return b.type == t; }),
                bands.end());
}

// Item values win. An empty family takes the template family, and a size of 0 or less takes the
// template size, or 10 points if that is unset too; e.g. item size 0 with template size 12 gives
// 12.
FontSpec ReportTemplate::effectiveFont(const ReportItem& item) const
{
    FontSpec f = item.font;
    if (f.family.isEmpty())
        f.family = font.family;
    if (f.size <= 0)
        f.size = font.size > 0 ? font.size : 10;
    return f;
}

// Root keys are format, version, name, page, font and bands; bands appear in vector order, which
// ensureBand keeps as BandType order.
QByteArray ReportTemplate::toJson() const
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormatTag;
    root[QStringLiteral("version")] = kTemplateVersion;
    root[QStringLiteral("name")] = name;

    QJsonObject p;
    p[QStringLiteral("width")] = mm(page.width);
    p[QStringLiteral("height")] = mm(page.height);
    p[QStringLiteral("orientation")] =
        page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    QJsonObject margins;
    margins[QStringLiteral("left")] = mm(page.marginLeft);
    margins[QStringLiteral("top")] = mm(page.marginTop);
    margins[QStringLiteral("right")] = mm(page.marginRight);
    margins[QStringLiteral("bottom")] = mm(page.marginBottom);
    p[QStringLiteral("margins")] = margins;
    p[QStringLiteral("rowsPerPage")] = page.rowsPerPage;
    p[QStringLiteral("fillEmptyRows")] = page.fillEmptyRows;
    root[QStringLiteral("page")] = p;
    root[QStringLiteral("font")] = fontToJson(font);

    QJsonArray arr;
    for (const ReportBand& b : bands) {
        QJsonObject bo;
        bo[QStringLiteral("type")] = bandTypeName(b.type);
        bo[QStringLiteral("height")] = mm(b.height);
        // The flag is stored only for the master header; fromJson reads it for every band with
        // default true.
        if (b.type == BandType::MasterHeader)
            bo[QStringLiteral("repeatOnEveryPage")] = b.repeatOnEveryPage;
        QJsonArray items;
        for (const ReportItem& it : b.items)
            items.append(itemToJson(it));
        bo[QStringLiteral("items")] = items;
        arr.append(bo);
    }
    root[QStringLiteral("bands")] = arr;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks in order: JSON syntax, root object, format tag, version, paper size, then each band and
// item; the first failure ends reading and returns nothing.
std::optional<ReportTemplate> ReportTemplate::fromJson(const QByteArray& data, QString* error)
{
    // Lets error be null: messages then go to a local string that is discarded.
    QString dummy;
    QString& err = error ? *error : dummy;
    const QString prefix = QStringLiteral("不是有效的报表格式文件：");
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
    if (doc.isNull() || !doc.isObject()) {
        // Empty input gets its own message because the parser's text would not explain it.
        err = prefix + (data.isEmpty() ? QStringLiteral("内容为空") : pe.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormatTag) {
        err = prefix + QStringLiteral("缺少格式标记“%1”").arg(kFormatTag);
        return std::nullopt;
    }
    // A missing or non-integer version reads as 0 and is refused; only versions 1 up to
    // kTemplateVersion pass.
    const int version = root.value(QStringLiteral("version")).toInt(0);
    if (version < 1 || version > kTemplateVersion) {
        err = prefix +
              QStringLiteral("版本 %1 不受支持（本程序支持到版本 %2）").arg(version).arg(kTemplateVersion);
        return std::nullopt;
    }

    ReportTemplate t;
    t.name = root.value(QStringLiteral("name")).toString();
    const QJsonObject p = root.value(QStringLiteral("page")).toObject();
    // Missing page keys fall back to A4 portrait (210 × 297 mm) with 10 mm margins, the PageSetup
    // defaults.
    t.page.width = p.value(QStringLiteral("width")).toDouble(210);
    t.page.height = p.value(QStringLiteral("height")).toDouble(297);
    t.page.landscape = p.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape");
    const QJsonObject m = p.value(QStringLiteral("margins")).toObject();
    t.page.marginLeft = m.value(QStringLiteral("left")).toDouble(10);
    t.page.marginTop = m.value(QStringLiteral("top")).toDouble(10);
    t.page.marginRight = m.value(QStringLiteral("right")).toDouble(10);
    t.page.marginBottom = m.value(QStringLiteral("bottom")).toDouble(10);
    // Negative row counts are clamped to 0, which means as many rows as fit.
    t.page.rowsPerPage = std::max(0, p.value(QStringLiteral("rowsPerPage")).toInt(0));
    t.page.fillEmptyRows = p.value(QStringLiteral("fillEmptyRows")).toBool(false);
    // Paper must be positive and at most 5000 mm on each side; this is checked before any band is
    // read.
    if (t.page.width <= 0 || t.page.height <= 0 || t.page.width > 5000 || t.page.height > 5000) {
        err = prefix + QStringLiteral("纸张大小无效");
        return std::nullopt;
    }
    if (root.contains(QStringLiteral("font")))
        t.font = fontFromJson(root.value(QStringLiteral("font")).toObject());
    // An absent or partial template font is completed with defaultFontFamily and 10 points, so
    // effectiveFont always has template values to inherit.
    if (t.font.family.isEmpty())
        t.font.family = defaultFontFamily();
    if (t.font.size <= 0)
        t.font.size = 10;

    for (const QJsonValue& bv : root.value(QStringLiteral("bands")).toArray()) {
        const QJsonObject bo = bv.toObject();
        const auto type = bandTypeFromName(bo.value(QStringLiteral("type")).toString());
        if (!type) {
            err = prefix +
                  QStringLiteral("未知的区域类型“%1”").arg(bo.value(QStringLiteral("type")).toString());
            return std::nullopt;
        }
        // A second band of one type is rejected, keeping at most one band per type.
        if (t.band(*type)) {
            err = prefix + QStringLiteral("区域“%1”重复").arg(bandTypeCaption(*type));
            return std::nullopt;
        }
        // A missing height defaults to 8 mm. The reference stays valid because the next ensureBand
        // only runs in a later iteration, after this band is filled.
        ReportBand& b = t.ensureBand(*type, bo.value(QStringLiteral("height")).toDouble(8));
        if (b.height < 0) {
            err = prefix + QStringLiteral("区域“%1”的高度不能为负数").arg(bandTypeCaption(*type));
            return std::nullopt;
        }
        b.repeatOnEveryPage = bo.value(QStringLiteral("repeatOnEveryPage")).toBool(true);
        for (const QJsonValue& iv : bo.value(QStringLiteral("items")).toArray()) {
            ReportItem it;
            QString itemError;
            // Each item starts default-constructed, which itemFromJson relies on for absent keys;
            // its message gets the same user prefix.
            if (!itemFromJson(iv.toObject(), &it, &itemError)) {
                err = prefix + itemError;
                return std::nullopt;
            }
            b.items.push_back(std::move(it));
        }
    }
    return t;
}

} // namespace hemu::printing
