#pragma once

#include <functional>

#include <QGraphicsRectItem>

#include "core/printing/ReportTemplate.h"

namespace hemu::ui {

/// Scene units per millimetre in the designer at 100 % (96 dots per inch).
inline constexpr double kDesignerScale = 96.0 / 25.4;

/// One template object on the designer's page: drawn like it prints (its expressions shown
/// as written), moved with the mouse and resized by its bottom-right corner. When the user
/// lets go, onChanged gets the new rectangle in scene units.
class DesignerItem final : public QGraphicsRectItem
{
public:
    DesignerItem(const printing::ReportTemplate& tpl, int band, int item, QGraphicsItem* parent = nullptr);

    int bandIndex() const { return m_band; }
    int itemIndex() const { return m_item; }
    std::function<void(DesignerItem*, const QRectF& sceneRect)> onChanged;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool inGrip(const QPointF& local) const;

    const printing::ReportTemplate& m_tpl;
    int m_band;
    int m_item;
    bool m_resizing = false;
    QPointF m_pressScene;
    QRectF m_pressRect; // scene rectangle at the press
};

} // namespace hemu::ui
