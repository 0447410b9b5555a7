#pragma once

#include <QString>

#include "common/Decimal.h"

namespace hemu::core {

/// One goods row of ZLSPINFO as the edit dialog and the import write it.
struct Goods
{
    QString code;
    QString sn;
    QString name;
    QString kg;
    QString pinPai;
    QString color;
    int classId = 0;
    QString dw;
    Decimal inPrice;
    Decimal outPrice;
    Decimal hi;
    Decimal low;
    QString note;
    bool state = true;
    QString imCode;
};

} // namespace hemu::core
