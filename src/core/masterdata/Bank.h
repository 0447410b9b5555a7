#pragma once

#include <optional>

#include <QString>

#include "common/Decimal.h"

namespace hemu::core {

/// One settlement account of ZLBANK (cash box or bank account).
struct Bank
{
    QString code;
    QString name;
    QString note;
    Decimal initMoney; // opening balance
    /// 启用 (true) or 停用 (false); empty when the dialog's state box has no choice.
    std::optional<bool> state = true;
    Decimal bankMoney; // audited movements, read only here
};

} // namespace hemu::core
