/*
 * Draws one template object in the designer scene at kDesignerScale scene units per millimetre and
 * lets the user move it, or resize it from its bottom-right corner. The item keeps only a
 * reference to the template plus a band index and an item index, and reads the object afresh on
 * every paint, so the template must outlive the item. A press records the anchor point and the
 * starting geometry. Each move recomputes position or size from that anchor. The release hands the
 * final scene rectangle to onChanged, but only when the geometry changed.
 */
#include "ui/printing/DesignerItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "core/printing/Barcode.h"

namespace hemu::ui {

namespace {
// Side of the square resize handle in scene units; inGrip tests it and paint fills the same
// square, so the drawn handle matches the area that starts a resize.
constexpr double kGrip = 6; // scene units of the resize corner
}

DesignerItem::DesignerItem(const printing::ReportTemplate& tpl, int band, int item, QGraphicsItem* parent)
    : QGraphicsRectItem(parent), m_tpl(tpl), m_band(band), m_item(item)
{
    // Selectable so the scene reports selection changes for this object; hover events feed
    // hoverMoveEvent, which picks the cursor.
    setFlags(ItemIsSelectable | ItemIsFocusable);
    setAcceptHoverEvents(true);
    const printing::ReportItem& it =
        tpl.bands[static_cast<std::size_t>(band)].items[static_cast<std::size_t>(item)];
    // Lines may be flat; give them a grabbable height.
    QRectF r(it.rect.x() * kDesignerScale, it.rect.y() * kDesignerScale,
             std::max(it.rect.width() * kDesignerScale, 2.0),
             std::max(it.rect.height() * kDesignerScale, 2.0));
    // The rect always starts at 0,0 and the offset goes into pos, so a move only calls setPos and
    // a resize only calls setRect; e.g. an object at 10 mm, 5 mm sized 30x6 mm gets pos ≈ (37.8,
    // 18.9) and rect 0,0,113.4x22.7, and a flat 40x0 mm line gets a height of 2 units.
    setRect(QRectF(QPointF(0, 0), r.size()));
    setPos(r.topLeft());
    setZValue(1);
}

// local is in item coordinates; for a 113.4x22.7 rect the grip is x ≥ 107.4 and y ≥ 16.7.
bool DesignerItem::inGrip(const QPointF& local) const
{
    const QRectF r = rect();
    return local.x() >= r.right() - kGrip && local.y() >= r.bottom() - kGrip;
}

void DesignerItem::paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    (void)option;
    (void)widget;
    using printing::ItemKind;
    // The template may have changed under a scene that is about to be rebuilt.
    if (m_band >= static_cast<int>(m_tpl.bands.size()) ||
        m_item >= static_cast<int>(m_tpl.bands[static_cast<std::size_t>(m_band)].items.size()))
        return;
    const printing::ReportItem& it =
        m_tpl.bands[static_cast<std::size_t>(m_band)].items[static_cast<std::size_t>(m_item)];
    // Drawing happens in item coordinates, where rect() starts at the origin; template lengths in
    // millimetres are multiplied by s.
    const QRectF r = rect();
    const double s = kDesignerScale;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    if (it.fill.isValid())
        p->fillRect(r, it.fill);
    const printing::FontSpec fs = m_tpl.effectiveFont(it);
    QFont font(fs.family);
    // The template's family is tried first, then the two listed families in order.
    font.setFamilies({fs.family, QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(fs.size);
    font.setBold(fs.bold);
    font.setItalic(fs.italic);
    font.setUnderline(fs.underline);
    switch (it.kind) {
    case ItemKind::Text:
    case ItemKind::Field:
    case ItemKind::PageNumber: {
        // Any alignment other than Center or Right draws left-aligned, and any vertical alignment
        // other than Top or Bottom draws centred.
        int flags = it.align == printing::HAlign::Center  ? Qt::AlignHCenter
                    : it.align == printing::HAlign::Right ? Qt::AlignRight
                                                          : Qt::AlignLeft;
        flags |= it.valign == printing::VAlign::Top      ? Qt::AlignTop
                 : it.valign == printing::VAlign::Bottom ? Qt::AlignBottom
                                                         : Qt::AlignVCenter;
        if (it.wordWrap)
            flags |= Qt::TextWordWrap;
        p->setFont(font);
        // Field objects use a fixed blue and are shown in brackets, so they differ from literal
        // text; their template colour is not used here.
        p->setPen(it.kind == ItemKind::Field ? QColor(0x1f, 0x4e, 0x9a) : it.color);
        p->setClipRect(r);
        const QString shown =
            it.kind == ItemKind::Field ? QLatin1Char('[') + it.text + QLatin1Char(']') : it.text;
        // The text box is inset by 0.6 mm on the left and right, about 2.27 scene units each.
        p->drawText(r.adjusted(0.6 * s, 0, -0.6 * s, 0), flags, shown);
        p->setClipping(false);
        break;
    }
    case ItemKind::Line: {
        QPen pen(it.color, std::max(1.0, it.lineWidth * s));
        p->setPen(pen);
        const auto& mm = it.rect;
        // The end point comes from the template rect, not from rect(), so a flat line draws flat
        // even though rect() was padded to 2 units; a rect with both width and height non-zero
        // draws a diagonal.
        p->drawLine(QPointF(0, 0), QPointF(mm.width() * s, mm.height() * s));
        break;
    }
    case ItemKind::Rect:
        p->setPen(QPen(it.color, std::max(1.0, it.lineWidth * s)));
        p->drawRect(r);
        break;
    case ItemKind::Image: {
        // Decoded on every paint; empty or unreadable bytes give the grey label, otherwise the
        // image is scaled to fit while keeping its aspect ratio, and centred.
        const QImage img = QImage::fromData(it.image);
        if (img.isNull()) {
            p->setPen(Qt::gray);
            p->drawText(r, Qt::AlignCenter, QStringLiteral("图片"));
        } else {
            const QSizeF fit = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p->drawImage(QRectF(r.center().x() - fit.width() / 2, r.center().y() - fit.height() / 2,
                                fit.width(), fit.height()),
                         img);
        }
        break;
    }
    case ItemKind::Barcode: {
        // Drawn with fixed sample content, not the expression: QR (any letter case) gets text,
        // every other symbology gets a digit string; the expression itself is then written in blue
        // at the top left.
        const QString sample = it.symbology.compare(QLatin1String("QR"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("禾木进销存")
                                   : QStringLiteral("690123456789");
        QFont small = font;
        printing::paintBarcode(*p, r, it.symbology, sample, it.showText, small);
        p->setPen(QColor(0x1f, 0x4e, 0x9a));
        p->setFont(small);
        p->drawText(r, Qt::AlignTop | Qt::AlignLeft, it.text);
        break;
    }
    }
    // Each side is drawn on its own, so any subset of the four edges can show; the pen is at least
    // one scene unit wide.
    if (it.border.any()) {
        p->setPen(QPen(it.color, std::max(1.0, it.border.width * s)));
        if (it.border.left)
            p->drawLine(r.topLeft(), r.bottomLeft());
        if (it.border.top)
            p->drawLine(r.topLeft(), r.topRight());
        if (it.border.right)
            p->drawLine(r.topRight(), r.bottomRight());
        if (it.border.bottom)
            p->drawLine(r.bottomLeft(), r.bottomRight());
    }
    // The object's box, so empty and borderless objects can be found and grabbed.
    QPen outline(isSelected() ? QColor(0x00, 0x78, 0xd7) : QColor(0xb0, 0xb0, 0xb0));
    outline.setStyle(isSelected() ? Qt::SolidLine : Qt::DotLine);
    // A cosmetic pen stays one pixel wide at any zoom level.
    outline.setCosmetic(true);
    p->setPen(outline);
    p->setBrush(Qt::NoBrush);
    p->drawRect(r);
    if (isSelected())
        p->fillRect(QRectF(r.right() - kGrip, r.bottom() - kGrip, kGrip, kGrip), QColor(0x00, 0x78, 0xd7));
    p->restore();
}

void DesignerItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(inGrip(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    QGraphicsRectItem::hoverMoveEvent(event);
}

void DesignerItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsRectItem::mousePressEvent(event);
        return;
    }
    if (scene() && !isSelected()) {
        scene()->clearSelection();
        setSelected(true);
    }
    // Whether this drag resizes or moves is decided once, from where the press landed.
    m_resizing = inGrip(event->pos());
    m_pressScene = event->scenePos();
    // Position and size at the press; both move and release measure against this.
    m_pressRect = QRectF(pos(), rect().size());
    // Accepting the press makes this item the mouse grabber, so the move and release events come
    // here.
    event->accept();
}

void DesignerItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The delta is taken from the press point, not from the last move; e.g. a resize dragged 10
    // units right and 5 down from a 113.4x22.7 item gives 123.4x27.7, never less than 2x2.
    const QPointF d = event->scenePos() - m_pressScene;
    if (m_resizing) {
        setRect(QRectF(0, 0, std::max(2.0, m_pressRect.width() + d.x()),
                       std::max(2.0, m_pressRect.height() + d.y())));
    } else {
        setPos(m_pressRect.topLeft() + d);
    }
    event->accept();
}

void DesignerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    // A click without movement leaves the geometry equal to m_pressRect, so onChanged is not
    // called.
    const QRectF now(pos(), rect().size());
    if (now != m_pressRect && onChanged)
        onChanged(this,
                  mapRectToScene(rect())); // may rebuild the scene and delete this item: nothing after this
}

} // namespace hemu::ui
