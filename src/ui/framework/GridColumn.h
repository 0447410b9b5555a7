#pragma once

#include <QString>

namespace hemu::ui {

/// One column of a data grid: the result column it shows, its title and how values look.
struct GridColumn
{
    enum class Kind
    {
        Text,
        Price,
        Count,
        Money,
        Bool,
        Integer
    };

    QString field; // result column, matched without regard to case
    QString title;
    Kind kind = Kind::Text;
    bool sum = false; // shows its total in the footer row
    bool visible = true;
    QString trueText; // Bool: text for true / false
    QString falseText;
    QString color; // text colour of the cells ("#008040"), empty for the grid's own
};

} // namespace hemu::ui
