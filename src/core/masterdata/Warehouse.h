#pragma once

#include <optional>

#include <QString>

namespace hemu::core {

/// One warehouse of ZLCKINFO; bills and stock rows refer to it by name.
struct Warehouse
{
    QString name;
    QString addr;
    QString man; // keeper, an employee name
    QString phone;
    QString note;
    /// 启用 (true) or 停用 (false); empty when the dialog's state box has no choice.
    std::optional<bool> state = true;
};

} // namespace hemu::core
