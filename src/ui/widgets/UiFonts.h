#pragma once

#include <QFont>

namespace hemu::ui {

/// The program's text face: Tahoma where present, else a CJK face that carries the same
/// Latin metrics closely enough, so Chinese texts never fall back to boxes.
QFont tahomaPoints(int points);
QFont tahomaPixels(int pixels);

} // namespace hemu::ui
