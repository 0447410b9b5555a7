/*
 * Draws the home page icons in code: a rounded square filled with a vertical gradient of the
 * area's colour, with a white line symbol on top. homeIcon paints onto transparent pixmaps scaled
 * so every symbol is drawn in a 64-unit square. drawGlyph picks the symbol, and the small helpers
 * draw shapes that several symbols share.
 */
#include "ui/main/HomeIcons.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace hemu::ui {

namespace {

QColor areaColor(HomeArea area)
{
    switch (area) {
    case HomeArea::Basic:
        return QColor(0x2E, 0x86, 0xC1);
    case HomeArea::Sales:
        return QColor(0xE6, 0x7E, 0x22);
    case HomeArea::Purchase:
        return QColor(0x27, 0xAE, 0x60);
    case HomeArea::Warehouse:
        return QColor(0x8E, 0x44, 0xAD);
    case HomeArea::Finance:
        return QColor(0xC0, 0x39, 0x2B);
    case HomeArea::System:
        return QColor(0x5D, 0x6D, 0x7E);
    }
    // Reached only by a value outside the listed areas.
    return Qt::darkGray;
}

// Symbols are drawn on a 64-unit square; the painter is scaled to the icon size.
void drawDocument(QPainter& p, bool lines = true)
{
    QPainterPath doc;
    // The outline cuts the top right corner from 38,12 to 46,20 to suggest a folded page. Passing
    // false for lines leaves out the three text lines.
    doc.moveTo(18, 12);
    doc.lineTo(38, 12);
    doc.lineTo(46, 20);
    doc.lineTo(46, 52);
    doc.lineTo(18, 52);
    doc.closeSubpath();
    p.drawPath(doc);
    if (lines) {
        p.drawLine(24, 28, 40, 28);
        p.drawLine(24, 36, 40, 36);
        p.drawLine(24, 44, 34, 44);
    }
}

void drawArrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    // The difference is divided by its length to get a unit direction. The floor of 1 keeps a
    // zero-length arrow from dividing by zero.
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    const QPointF n(-d.y(), d.x());
    // Each barb runs 7 units back along the line and 6 to one side. For 40,46 to 56,46 the
    // direction is 1,0 and the normal 0,1, so the barbs end at 49,52 and 49,40.
    p.drawLine(to, to - d * 7 + n * 6);
    p.drawLine(to, to - d * 7 - n * 6);
}

void drawPerson(QPainter& p, qreal cx, qreal top, qreal scale)
{
    // All sizes are multiples of scale, measured from cx and top. With scale 1.1 and top 12, the
    // head is centred at y 20.8 with radius 7.7, and the shoulders curve down to y 51.6.
    p.drawEllipse(QPointF(cx, top + 8 * scale), 7 * scale, 7 * scale);
    QPainterPath body;
    body.moveTo(cx - 14 * scale, top + 36 * scale);
    body.cubicTo(cx - 14 * scale, top + 18 * scale, cx + 14 * scale, top + 18 * scale, cx + 14 * scale,
                 top + 36 * scale);
    p.drawPath(body);
}

void drawBox(QPainter& p, QRectF r)
{
    p.drawRect(r);
    // The lid line lies a third of the way down, and a seam joins it to the top centre. For
    // 16,18,32,28 the lid is at about y 27.3 and the seam at x 32.
    p.drawLine(QPointF(r.left(), r.top() + r.height() / 3), QPointF(r.right(), r.top() + r.height() / 3));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() / 3));
}

void drawGlyph(QPainter& p, HomeGlyph g)
{
    switch (g) {
    case HomeGlyph::Goods:
        drawBox(p, QRectF(16, 18, 32, 28));
        break;
    case HomeGlyph::Partners:
        drawPerson(p, 24, 14, 0.85);
        drawPerson(p, 42, 18, 0.75);
        break;
    case HomeGlyph::Person:
        drawPerson(p, 32, 12, 1.1);
        break;
    case HomeGlyph::Warehouse: {
        QPainterPath roof;
        roof.moveTo(12, 28);
        roof.lineTo(32, 14);
        roof.lineTo(52, 28);
        p.drawPath(roof);
        p.drawRect(QRectF(17, 28, 30, 22));
        p.drawRect(QRectF(26, 36, 12, 14));
        break;
    }
    case HomeGlyph::Account:
        p.drawRoundedRect(QRectF(12, 18, 40, 28), 4, 4);
        p.drawLine(12, 27, 52, 27);
        p.drawLine(18, 38, 30, 38);
        break;
    case HomeGlyph::PriceTag: {
        QPainterPath tag;
        tag.moveTo(14, 30);
        tag.lineTo(30, 14);
        tag.lineTo(50, 14);
        tag.lineTo(50, 34);
        tag.lineTo(34, 50);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(42, 22), 3, 3);
        break;
    }
    case HomeGlyph::TypeList:
        for (int i = 0; i < 3; ++i) {
            p.drawEllipse(QPointF(18, 20 + i * 12), 2.5, 2.5);
            p.drawLine(26, 20 + i * 12, 48, 20 + i * 12);
        }
        break;
    case HomeGlyph::BillOut:
        drawDocument(p);
        drawArrow(p, QPointF(40, 46), QPointF(56, 46));
        break;
    case HomeGlyph::BillIn:
        drawDocument(p);
        drawArrow(p, QPointF(58, 46), QPointF(42, 46));
        break;
    case HomeGlyph::Order:
        p.drawRoundedRect(QRectF(16, 14, 32, 38), 3, 3);
        p.drawRect(QRectF(26, 10, 12, 7));
        p.drawLine(22, 30, 27, 35);
        p.drawLine(27, 35, 36, 26);
        p.drawLine(22, 44, 42, 44);
        break;
    case HomeGlyph::Report:
        drawDocument(p);
        break;
    case HomeGlyph::Chart:
        p.drawLine(14, 50, 50, 50);
        p.drawRect(QRectF(18, 34, 7, 16));
        p.drawRect(QRectF(29, 22, 7, 28));
        p.drawRect(QRectF(40, 28, 7, 22));
        break;
    case HomeGlyph::Stock:
        drawBox(p, QRectF(12, 32, 20, 18));
        drawBox(p, QRectF(32, 32, 20, 18));
        drawBox(p, QRectF(22, 14, 20, 18));
        break;
    case HomeGlyph::Transfer:
        drawArrow(p, QPointF(14, 24), QPointF(50, 24));
        drawArrow(p, QPointF(50, 40), QPointF(14, 40));
        break;
    case HomeGlyph::Stocktake:
        for (int i = 0; i < 3; ++i) {
            p.drawRect(QRectF(16, 15 + i * 12, 7, 7));
            p.drawLine(28, 19 + i * 12, 48, 19 + i * 12);
        }
        p.drawLine(17, 18, 19, 21);
        p.drawLine(19, 21, 24, 14);
        break;
    case HomeGlyph::Money:
        p.drawEllipse(QPointF(32, 32), 19, 19);
        p.drawLine(25, 21, 32, 30);
        p.drawLine(39, 21, 32, 30);
        p.drawLine(32, 30, 32, 44);
        p.drawLine(25, 32, 39, 32);
        p.drawLine(25, 38, 39, 38);
        break;
    case HomeGlyph::Settings: {
        p.drawEllipse(QPointF(32, 32), 7, 7);
        // Eight teeth sit at 45-degree steps, each a line from radius 13 to 19 in a rotated frame.
        // Save and restore keep the rotations from adding up.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(32, 32);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, 13), QPointF(0, 19));
            p.restore();
        }
        p.drawEllipse(QPointF(32, 32), 14, 14);
        break;
    }
    case HomeGlyph::Operators:
        drawPerson(p, 26, 12, 0.95);
        p.drawEllipse(QPointF(44, 38), 5, 5);
        p.drawLine(44, 43, 44, 54);
        p.drawLine(44, 50, 48, 50);
        break;
    case HomeGlyph::Key:
        p.drawEllipse(QPointF(22, 32), 8, 8);
        p.drawLine(30, 32, 52, 32);
        p.drawLine(46, 32, 46, 40);
        p.drawLine(52, 32, 52, 38);
        break;
    case HomeGlyph::Backup:
        p.drawRoundedRect(QRectF(14, 14, 36, 36), 3, 3);
        p.drawRect(QRectF(22, 14, 20, 12));
        p.drawRect(QRectF(20, 34, 24, 16));
        break;
    case HomeGlyph::Restore: {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(14, 14, 36, 36), 120);
        // The arc starts at 120 degrees and sweeps 280, leaving an 80-degree gap in the circle.
        arc.arcTo(QRectF(14, 14, 36, 36), 120, 280);
        p.drawPath(arc);
        drawArrow(p, QPointF(23, 14), QPointF(20, 22));
        break;
    }
    case HomeGlyph::Clear:
        p.drawLine(14, 20, 50, 20);
        p.drawRect(QRectF(26, 13, 12, 7));
        p.drawLine(19, 20, 22, 52);
        p.drawLine(22, 52, 42, 52);
        p.drawLine(42, 52, 45, 20);
        p.drawLine(29, 28, 29, 44);
        p.drawLine(35, 28, 35, 44);
        break;
    }
}

} // namespace

QIcon homeIcon(HomeGlyph glyph, HomeArea area, int size)
{
    QIcon icon;
    // Pixmaps at ratios 1 and 2 let the icon use the sharper one on high-density screens. The
    // painter works in logical pixels, so both are drawn with the same coordinates.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pm(int(size * ratio), int(size * ratio));
        pm.setDevicePixelRatio(ratio);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling by size / 64 maps the 64-unit square onto the icon. For size 48 the factor is
        // 0.75, and the ratio-2 pixmap has 96 device pixels for the same 48 logical ones.
        p.scale(size / 64.0, size / 64.0);
        const QColor base = areaColor(area);
        // The gradient spans y 2 to 62, the top and bottom of the rounded square, going from
        // lighter at the top to darker at the bottom.
        QLinearGradient fill(0, 2, 0, 62);
        fill.setColorAt(0, base.lighter(125));
        fill.setColorAt(1, base.darker(110));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        // Symbols are outlines only: no brush and a white round-capped pen 3.2 units wide, which
        // becomes 2.4 logical pixels at size 48.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawGlyph(p, glyph);
        // Painting is ended so that all drawing is finished before the icon takes the pixmap.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace hemu::ui
