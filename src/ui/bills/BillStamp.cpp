/*
 * Paints the audit seal as a transparent 110×46 pixmap: a 3-pixel rounded frame inset by 3, with
 * bold 15-point text centred inside, red when audited and grey otherwise.
 */
#include "ui/bills/BillStamp.h"

#include <QFont>
#include <QPainter>

namespace hemu::ui {

QPixmap billStamp(bool audited)
{
    const QColor color = audited ? QColor(220, 30, 30) : QColor(150, 150, 150);
    QPixmap pm(110, 46);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 3));
    p.drawRoundedRect(QRectF(3, 3, 104, 40), 8, 8);
    QFont f = p.font();
    f.setPointSize(15);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, audited ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    return pm;
}

} // namespace hemu::ui
