#pragma once

#include <QString>

#include "core/bills/NumberFormats.h"
#include "data/Dm.h"

/// The columns of the receipt window's line grid and the helpers its parts share.
namespace hemu::ui::receipt {

enum Column
{
    kNo,
    kCode,
    kType,
    kBill,
    kYh,
    kYs,
    kGeted,
    kOpen,
    kPay,
    kNote,
    kColumns
};

inline bills::NumberFormats formats()
{
    return bills::NumberFormats::fromSettings(Dm::current().settings());
}

/// The code of a "code)name" text (the whole text when it has no ')').
inline QString before(const QString& text)
{
    const int at = text.indexOf(QLatin1Char(')'));
    return at < 0 ? text.trimmed() : text.left(at).trimmed();
}

/// The name of a "code)name" text.
inline QString after(const QString& text)
{
    const int at = text.indexOf(QLatin1Char(')'));
    return at < 0 ? QString() : text.mid(at + 1).trimmed();
}

} // namespace hemu::ui::receipt
