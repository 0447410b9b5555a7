#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>

// Readable failure messages for Qt values in this suite.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
