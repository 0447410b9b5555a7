#pragma once

#include <QPixmap>

namespace hemu::ui {

/// The seal drawn over a bill window's header: a red "已审核" or a grey "未审核".
QPixmap billStamp(bool audited);

} // namespace hemu::ui
