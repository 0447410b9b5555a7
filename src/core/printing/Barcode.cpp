/*
 * Turns a text into a barcode with the zint library and paints zint's vector output with QPainter.
 * The internal encode() trims the text and picks a zint symbology, either from the template's name
 * or, for "auto" and unknown names, from the text itself, and then encodes it. checkBarcode() runs
 * that same step only for its error text. paintBarcode() scales the resulting rectangles and
 * circles into the target rectangle and draws the caption itself. Each zint symbol is owned by a
 * unique_ptr whose deleter frees it with ZBarcode_Delete, so every early return releases it.
 */
#include "core/printing/Barcode.h"

#include <memory>

#include <QPainter>
#include <QPainterPath>

#include <zint.h>

namespace hemu::printing {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    // QChar::isDigit also accepts digits outside ASCII, so the code-point test keeps only 0–9; an
    // empty string was refused above, so it never counts as digits.
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

bool isAscii(const QString& s)
{
    // Only printable ASCII 32–126 passes, which excludes tabs, line breaks and Chinese text; an
    // empty string passes.
    for (QChar c : s)
        if (c.unicode() > 126 || c.unicode() < 32)
            return false;
    return true;
}

// Any name not listed, "auto" and an empty name included, falls through to choosing by content: 12
// or 13 ASCII digits such as "6901234567892" give EAN, other printable ASCII such as "ABC-123"
// gives Code 128, and anything else, such as Chinese text, gives QR.
int symbologyCode(const QString& name, const QString& text)
{
    // Names are compared trimmed and lower-cased, so "EAN13" and " ean-13 " match; EAN-13 and
    // EAN-8 both map to zint's EANX symbology.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("ean13") || n == QLatin1String("ean-13") || n == QLatin1String("ean8") ||
        n == QLatin1String("ean-8"))
        return BARCODE_EANX;
    if (n == QLatin1String("code128"))
        return BARCODE_CODE128;
    if (n == QLatin1String("code39"))
        return BARCODE_CODE39;
    if (n == QLatin1String("qr") || n == QLatin1String("qrcode"))
        return BARCODE_QRCODE;
    // auto
    if (allDigits(text) && (text.size() == 12 || text.size() == 13))
        return BARCODE_EANX;
    if (isAscii(text))
        return BARCODE_CODE128;
    return BARCODE_QRCODE;
}

Symbol encode(const QString& symbology, const QString& text, QString* error)
{
    // The trimmed text is what gets encoded and quoted in errors; `error` must point to a string,
    // since every failure path writes to it.
    const QString data = text.trimmed();
    if (data.isEmpty()) {
        *error = QStringLiteral("条码内容为空");
        return nullptr;
    }
    Symbol s(ZBarcode_Create());
    if (!s) {
        *error = QStringLiteral("条码库初始化失败");
        return nullptr;
    }
    s->symbology = symbologyCode(symbology, data);
    // UNICODE_MODE tells zint the bytes passed below are UTF-8, which is what toUtf8() yields for
    // Chinese QR content.
    s->input_mode = UNICODE_MODE;
    s->show_hrt = 0; // the text is drawn by us in the template's font
    s->height = 50;
    const QByteArray utf8 = data.toUtf8();
    int rc = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), static_cast<int>(utf8.size()), 0);
    // Only an "auto" request that landed on EAN retries as Code 128; an explicitly named EAN13
    // that fails keeps its error.
    if (rc >= ZINT_ERROR && symbology.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0 &&
        s->symbology == BARCODE_EANX) {
        // Thirteen digits with a wrong check digit are still a valid Code 128 text.
        s.reset(ZBarcode_Create());
        s->symbology = BARCODE_CODE128;
        s->input_mode = UNICODE_MODE;
        s->show_hrt = 0;
        s->height = 50;
        rc = ZBarcode_Encode_and_Buffer_Vector(s.get(),
                                               reinterpret_cast<const unsigned char*>(utf8.constData()),
                                               static_cast<int>(utf8.size()), 0);
    }
    // Return codes below ZINT_ERROR are warnings and still count as success; the failure message
    // joins the trimmed text and zint's errtxt.
    if (rc >= ZINT_ERROR || !s->vector) {
        *error = QStringLiteral("条码“%1”无法编码：%2").arg(data, QString::fromUtf8(s->errtxt));
        return nullptr;
    }
    return s;
}

} // namespace

QStringList barcodeSymbologies()
{
    return {QStringLiteral("auto"),    QStringLiteral("EAN13"),  QStringLiteral("EAN8"),
            QStringLiteral("Code128"), QStringLiteral("Code39"), QStringLiteral("QR")};
}

// The encoded symbol is discarded at once; an empty result means the text encodes with that
// symbology.
QString checkBarcode(const QString& symbology, const QString& text)
{
    QString error;
    encode(symbology, text, &error);
    return error;
}

QString paintBarcode(QPainter& painter, const QRectF& rect, const QString& symbology, const QString& text,
                     bool showText, const QFont& textFont)
{
    QString error;
    const Symbol s = encode(symbology, text, &error);
    if (!s)
        return error;
    const zint_vector* v = s->vector;
    if (v->width <= 0 || v->height <= 0)
        return QStringLiteral("条码“%1”无法编码").arg(text);

    const bool twoD = s->symbology == BARCODE_QRCODE;
    QRectF bars = rect;
    QRectF textRect;
    // The caption prefers zint's human-readable text of the symbol and falls back to the trimmed
    // input when zint leaves it empty.
    const QString human = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    const QString caption = human.isEmpty() ? text.trimmed() : human;
    // QR codes never get a caption. For 1-D symbols the text strip is one font line high but at
    // most 40% of the rectangle, so a 30-unit rectangle with a 5-unit line keeps 25 units for the
    // bars.
    if (showText && !twoD) {
        const QFontMetricsF fm(textFont, painter.device());
        const double th = std::min(fm.height(), rect.height() * 0.4);
        textRect = QRectF(rect.left(), rect.bottom() - th, rect.width(), th);
        bars.setBottom(textRect.top());
    }
    // 1-D symbols scale x and y separately, so the bars fill the remaining area exactly.
    double sx = bars.width() / v->width;
    double sy = bars.height() / v->height;
    QPointF origin = bars.topLeft();
    // QR uses the smaller scale on both axes and centres the square: a 21×21 symbol in a 40×20
    // area gets scale 20/21 and is drawn as a 20×20 square starting 10 units from the left.
    if (twoD) {
        const double sc = std::min(sx, sy);
        sx = sy = sc;
        origin = QPointF(bars.center().x() - v->width * sc / 2, bars.center().y() - v->height * sc / 2);
    }

    // save() and restore() leave the caller's pen and font as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    // All dark shapes go into one path that is filled once with black; with the pen off, the edges
    // are not thickened.
    QPainterPath path;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        if (r->colour == 8) // zint's white (background in whitespace areas)
            continue;
        path.addRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    }
    // Only circles of colour 0 are drawn.
    for (const zint_vector_circle* c = v->circles; c; c = c->next) {
        if (c->colour)
            continue;
        path.addEllipse(QPointF(origin.x() + c->x * sx, origin.y() + c->y * sy), c->diameter * sx / 2,
                        c->diameter * sy / 2);
    }
    painter.fillPath(path, Qt::black);
    // textRect stays null unless room was reserved above, so the caption is drawn only for 1-D
    // symbols with showText set.
    if (!textRect.isNull()) {
        painter.setPen(Qt::black);
        painter.setFont(textFont);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, caption);
    }
    painter.restore();
    return {};
}

} // namespace hemu::printing
