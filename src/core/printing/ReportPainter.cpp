/*
 * Paints prepared pages with QPainter, converting the report's millimetre geometry into device
 * dots through a per-axis scale derived from the device resolution. paintPage is the single
 * drawing routine; renderPageImage, renderToDevice and the PDF and PNG exporters only set up a
 * correctly sized device and call it page by page. Text items get a fill, shrink-to-fit text and
 * borders, and lines and rectangles use the item's line width. Images are fitted with their aspect
 * ratio kept, and barcodes are drawn by paintBarcode with any error printed in red inside the
 * cell.
 */
#include "core/printing/ReportPainter.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "core/printing/Barcode.h"

namespace hemu::printing {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kTextPaddingMm = 0.6;

// The extra families cover CJK glyphs the template font may lack; a size of 0 or less falls back
// to 10 pt.
QFont makeFont(const FontSpec& f)
{
    QFont font(f.family);
    font.setFamilies({f.family, QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Metrics must not depend on the screen's hinting, or preview and PDF break lines differently.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Horizontal and vertical alignment combine into one Qt flag set, plus word wrap when the item
// asks for it.
int alignFlags(const ReportItem& it)
{
    int f = 0;
    switch (it.align) {
    case HAlign::Left:
        f |= Qt::AlignLeft;
        break;
    case HAlign::Center:
        f |= Qt::AlignHCenter;
        break;
    case HAlign::Right:
        f |= Qt::AlignRight;
        break;
    }
    switch (it.valign) {
    case VAlign::Top:
        f |= Qt::AlignTop;
        break;
    case VAlign::Middle:
        f |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        f |= Qt::AlignBottom;
        break;
    }
    if (it.wordWrap)
        f |= Qt::TextWordWrap;
    return f;
}

struct Scale
{
    double x;
    double y;
    QRectF rect(const QRectF& mm) const
    {
        return QRectF(mm.x() * x, mm.y() * y, mm.width() * x, mm.height() * y);
    }
    QPointF point(const QPointF& mm) const { return QPointF(mm.x() * x, mm.y() * y); }
    // Line widths average both axes and never drop below one dot, so hairlines stay visible; e.g.
    // 0.1 mm at 300 dpi is about 11.81 dots/mm, giving 1.18 dots.
    double len(double mm) const { return std::max(1.0, mm * (x + y) / 2); }
};

QPen pen(const QColor& c, double width)
{
    // An invalid colour draws black; square caps make border lines meet fully at the corners.
    QPen p(c.isValid() ? c : QColor(Qt::black));
    p.setWidthF(width);
    p.setCapStyle(Qt::SquareCap);
    return p;
}

void drawBorder(QPainter& p, const ReportItem& it, const QRectF& r, const Scale& s)
{
    // With no side enabled the pen is left untouched.
    if (!it.border.any())
        return;
    p.setPen(pen(it.color, s.len(it.border.width)));
    if (it.border.left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.border.top)
        p.drawLine(r.topLeft(), r.topRight());
    if (it.border.right)
        p.drawLine(r.topRight(), r.bottomRight());
    if (it.border.bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Smallest share of its font size a single-line text is shrunk to before it is clipped.
constexpr double kMinShrink = 0.5;

void drawText(QPainter& p, const PreparedReport& rep, const ReportItem& it, const QString& text,
              const QRectF& r, const Scale& s)
{
    if (text.isEmpty())
        return;
    QFont font = makeFont(rep.tpl.effectiveFont(it));
    // Text carrying the error marker is drawn red, always wrapped and never shrunk.
    const bool failed = text.contains(QStringLiteral("[表达式错误："));
    p.setPen(failed ? QColor(Qt::red) : (it.color.isValid() ? it.color : QColor(Qt::black)));
    // Padding applies horizontally only, 0.6 mm converted with the x scale.
    const double pad = kTextPaddingMm * s.x;
    const QRectF inner = r.adjusted(pad, 0, -pad, 0);
    if (!it.wordWrap && !failed) {
        // A long goods name or specification in a narrow column: a smaller font reads better
        // than a cut-off text. Down to half the size (still legible on paper), then the cell clips.
        const double width = QFontMetricsF(font, p.device()).horizontalAdvance(text);
        if (width > inner.width() && inner.width() > 0)
            font.setPointSizeF(font.pointSizeF() * std::max(kMinShrink, inner.width() / width * 0.98));
    }
    p.setFont(font);
    p.save();
    // The clip is half a device unit wider on each side so glyph edges lying on the cell border
    // are not cut.
    p.setClipRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.drawText(inner, alignFlags(it) | (failed ? Qt::TextWordWrap : 0), text);
    p.restore();
}

} // namespace

void paintPage(QPainter& p, const PreparedReport& rep, int page, double dpiX, double dpiY)
{
    if (page < 0 || page >= rep.pageCount())
        return;
    // Dots per millimetre on each axis.
    const Scale s{dpiX / kMmPerInch, dpiY / kMmPerInch};
    // Saved and restored so the caller's painter state, including its transform, is unchanged
    // afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem& pi : rep.pages[static_cast<std::size_t>(page)].items) {
        const ReportItem& it = rep.itemOf(pi);
        const QRectF r = s.rect(pi.rect);
        switch (it.kind) {
        case ItemKind::Text:
        case ItemKind::Field:
        case ItemKind::PageNumber:
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            drawText(p, rep, it, pi.text, r, s);
            drawBorder(p, it, r, s);
            break;
        case ItemKind::Line:
            p.setPen(pen(it.color, s.len(it.lineWidth)));
            // A line runs from the rect's top-left to its bottom-right corner; a horizontal line
            // is a rect of zero height.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ItemKind::Rect:
            p.setPen(pen(it.color, s.len(it.lineWidth)));
            p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            // Reset so later items do not inherit this rectangle's fill.
            p.setBrush(Qt::NoBrush);
            break;
        case ItemKind::Image: {
            // The image bytes are decoded on every paint; data that fails to decode draws nothing
            // but the border.
            const QImage img = QImage::fromData(it.image);
            if (!img.isNull()) {
                // Scaled to fit inside the cell with the aspect ratio kept, then centred in it.
                const QSizeF fit = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                const QRectF target(r.center().x() - fit.width() / 2, r.center().y() - fit.height() / 2,
                                    fit.width(), fit.height());
                p.drawImage(target, img);
            }
            drawBorder(p, it, r, s);
            break;
        }
        case ItemKind::Barcode:
            if (!pi.text.isEmpty()) {
                QString error;
                // Text carrying the error marker is shown as the error instead of being encoded.
                if (pi.text.contains(QStringLiteral("[表达式错误：")))
                    error = pi.text;
                else
                    error = paintBarcode(p, r, it.symbology, pi.text, it.showText,
                                         makeFont(rep.tpl.effectiveFont(it)));
                if (!error.isEmpty()) {
                    ReportItem shown = it;
                    shown.wordWrap = true;
                    // Error text is wrapped and drawn at most 7 pt so it fits inside a barcode
                    // cell.
                    shown.font.size = std::min(rep.tpl.effectiveFont(it).size, 7.0);
                    p.setFont(makeFont(rep.tpl.effectiveFont(shown)));
                    p.setPen(Qt::red);
                    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, error);
                }
            }
            drawBorder(p, it, r, s);
            break;
        }
    }
    p.restore();
}

QImage renderPageImage(const PreparedReport& rep, int page, double dpi)
{
    // Pixel size from millimetres; e.g. 210 mm at 96 dpi is 793.7, rounded to 794, and never below
    // 1.
    const int w = std::max(1, static_cast<int>(std::lround(rep.pageSize.width() / kMmPerInch * dpi)));
    const int h = std::max(1, static_cast<int>(std::lround(rep.pageSize.height() / kMmPerInch * dpi)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // Dots per metre are stored so the saved image carries its resolution; e.g. 300 dpi gives
    // 11811.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // Filled white first because a new QImage's pixels are uninitialised.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, rep, page, dpi, dpi);
    p.end();
    return img;
}

bool renderToDevice(const PreparedReport& rep, QPagedPaintDevice& device, QString* error, int fromPage,
                    int toPage)
{
    if (rep.pageCount() == 0) {
        if (error)
            *error = QStringLiteral("没有可打印的页面");
        return false;
    }
    // fromPage 0 becomes 1, and a toPage past the end or below first is clamped into first..last.
    const int first = std::clamp(fromPage, 1, rep.pageCount());
    const int last = toPage <= 0 ? rep.pageCount() : std::clamp(toPage, first, rep.pageCount());
    // Paper exactly as the template says, no device margins: the template carries its own.
    const QPageSize size(rep.pageSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device.setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&device)) {
        if (error)
            *error = QStringLiteral("无法在输出设备上绘制");
        return false;
    }
    // The scale uses the device's logical resolution, the coordinate system the painter draws in.
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    for (int i = first; i <= last; ++i) {
        // A new page is started only between pages, since the device already has the first one
        // open.
        if (i > first && !device.newPage()) {
            if (error)
                *error = QStringLiteral("无法开始新的一页");
            p.end();
            return false;
        }
        paintPage(p, rep, i - 1, dpiX, dpiY);
    }
    p.end();
    return true;
}

bool exportPdf(const PreparedReport& rep, const QString& path, QString* error)
{
    {
        // Kept in its own block so the writer is destroyed before the file size is checked.
        QPdfWriter writer(path);
        // 300 dpi sets the device coordinate resolution that paintPage scales to.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("禾木进销存高级版"));
        writer.setTitle(rep.tpl.name);
        if (!renderToDevice(rep, writer, error))
            return false;
    }
    // A missing or empty file counts as a failed write.
    if (QFileInfo(path).size() <= 0) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

QStringList exportPng(const PreparedReport& rep, const QString& path, double dpi, QString* error)
{
    QString base = path;
    // The extension is stripped without case, e.g. "out.PNG" leaves base "out".
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    QStringList written;
    for (int i = 0; i < rep.pageCount(); ++i) {
        // A multi-page report writes out_1.png, out_2.png and so on.
        const QString file = rep.pageCount() == 1 ? base + QStringLiteral(".png")
                                                  : QStringLiteral("%1_%2.png").arg(base).arg(i + 1);
        if (!renderPageImage(rep, i, dpi).save(file, "PNG")) {
            if (error)
                *error = QStringLiteral("无法写入文件：%1").arg(file);
            // On failure an empty list is returned even if earlier pages were already saved.
            return {};
        }
        written << file;
    }
    return written;
}

} // namespace hemu::printing
