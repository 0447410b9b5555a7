#pragma once

#include <optional>

#include <QDate>
#include <QString>

namespace hemu::core {

/// One employee of ZLEMPLOYEE as the edit dialog writes it; bills name him by EMPNAME.
struct Employee
{
    QString code;
    QString name;
    QString sex; // "男性" or "女性"; empty when not chosen
    QString phone;
    QString addr;
    QString note;
    QString imCode;
    QDate inDate;
    int classId = 0; // department, ID of ZlEmployeeClass
    /// 在职 (true) or 离职 (false); empty when the dialog's state box has no choice.
    std::optional<bool> state = true;
};

} // namespace hemu::core
