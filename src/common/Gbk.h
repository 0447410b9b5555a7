#pragma once

#include <QByteArray>
#include <QString>

namespace hemu::gbk {

/// Text in the Chinese GBK code page, as files and rules written on Windows expect it.
/// Characters GBK cannot hold become '?'.
QByteArray encode(const QString& text);
/// Reads GBK (GB18030) bytes, as legacy ini and text files hold them.
QString decode(const QByteArray& bytes);

} // namespace hemu::gbk
