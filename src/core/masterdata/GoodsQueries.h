#pragma once

#include <vector>

#include <QString>

#include "core/framework/ListQuery.h"

namespace hemu::core {

/// What the goods list and the goods picker show.
struct GoodsFilter
{
    /// Classes to show (a node and its descendants); empty = every class.
    std::vector<int> classIds;
    /// Search of the list window: one column of goodsSearchFields(), the typed value and the
    /// exact flag. Ignored when the column is empty.
    QString searchColumn;
    QString searchValue;
    bool exact = false;
    /// Only goods in use (the list's "不显示已停用商品", always for the picker).
    bool onlyEnabled = false;
    /// Picker keyword: found in code, name, specification, barcode, quick-search code
    /// (without regard to case), note, brand or colour. Overrides the class filter.
    QString keyword;
};

struct SearchField
{
    QString column;  // FEnName
    QString caption; // FChName
};

/// The search fields of the goods list, in the order of its combo box.
const std::vector<SearchField>& goodsSearchFields();

/// The goods list statement for a filter, ordered by code (so pages are stable).
ListQuery goodsListQuery(const GoodsFilter& filter);

} // namespace hemu::core
