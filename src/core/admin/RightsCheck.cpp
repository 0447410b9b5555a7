/*
 * Turns the logged-in operator's rights into yes/no answers: rightAllows asks
 * OperatorRights::current(), and requireRight throws RightWithheld, a DbError that carries the
 * action's name, when the answer is no.
 */
#include "core/admin/RightsCheck.h"

#include "core/admin/OperatorRights.h"

namespace hemu::core {

RightWithheld::RightWithheld(const QString& action)
    : fb::DbError(QStringLiteral("当前操作员没有“%1”的权限，请与系统管理员联系。").arg(action))
{}

bool rightAllows(const QString& menuName, const QString& control)
{
    const OperatorRights& rights = OperatorRights::current();
    if (!rights.restricted())
        return true;
    if (rights.menuRight(menuName) == false)
        return false;
    // An empty control asks only about the menu item, so the menu right alone decides.
    return control.isEmpty() || rights.controlAllowed(menuName, control);
}

void requireRight(const QString& menuName, const QString& control, const QString& action)
{
    if (!rightAllows(menuName, control))
        throw RightWithheld(action);
}

} // namespace hemu::core
