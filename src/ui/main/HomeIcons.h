#pragma once

#include <QIcon>

namespace hemu::ui {

/// The pictures of the home page's buttons, drawn in code: a coloured rounded tile with a
/// white line symbol, one colour per business area, so the set stays coherent and needs
/// no image files.
enum class HomeGlyph
{
    Goods,
    Partners,
    Person,
    Warehouse,
    Account,
    PriceTag,
    TypeList,
    BillOut,
    BillIn,
    Order,
    Report,
    Chart,
    Stock,
    Transfer,
    Stocktake,
    Money,
    Settings,
    Operators,
    Key,
    Backup,
    Restore,
    Clear,
};

/// Colours of the areas.
enum class HomeArea
{
    Basic,
    Sales,
    Purchase,
    Warehouse,
    Finance,
    System,
};

QIcon homeIcon(HomeGlyph glyph, HomeArea area, int size = 64);

} // namespace hemu::ui
