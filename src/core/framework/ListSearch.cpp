/*
 * Builds the state a list opens with: the first to the last day of today's month, with all other
 * filters left at their defaults.
 */
#include "core/framework/ListSearch.h"

#include "common/TextUtil.h"

namespace hemu::core {

ListSearch ListSearch::thisMonth(const QDate& today)
{
    ListSearch s;
    s.begin = QDate(today.year(), today.month(), 1);
    s.end = LastDayOfMonth(today);
    return s;
}

} // namespace hemu::core
