/*
 * Builds the program's fonts from one family list, tried in order. The two public helpers differ
 * only in sizing the font by points or by pixels.
 */
#include "ui/widgets/UiFonts.h"

#include <QStringList>

namespace hemu::ui {
namespace {

QFont tahoma()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
    return font;
}

} // namespace

QFont tahomaPoints(int points)
{
    QFont font = tahoma();
    font.setPointSize(points);
    return font;
}

QFont tahomaPixels(int pixels)
{
    QFont font = tahoma();
    font.setPixelSize(pixels);
    return font;
}

} // namespace hemu::ui
