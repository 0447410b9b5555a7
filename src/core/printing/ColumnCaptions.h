#pragma once

#include <QString>

namespace hemu::printing {

/// The Chinese caption of a column the templates commonly bind ("CUSNAME" → "客户名称"),
/// for the designer's field list; empty when the column is not a known one.
QString columnCaption(const QString& column);

} // namespace hemu::printing
