#pragma once

#include <optional>

#include <QString>

#include "common/Decimal.h"

namespace hemu::core {

/// One trading partner (customer or supplier) of ZLCUSTOM as the edit dialog writes it.
struct Partner
{
    QString code;
    QString name;
    QString man;
    QString phone;
    QString fax;
    QString email;
    QString addr;
    QString url;
    QString bank;
    QString accNo;
    QString taxNo;
    QString note;
    QString imCode;
    int classId = 0;
    /// 启用 (true) or 停用 (false); empty when the dialog's state box has no choice.
    std::optional<bool> state = true;
    // Advance balances: read only here, moved by the money bills.
    Decimal ysMoney;
    Decimal yfMoney;
};

} // namespace hemu::core
