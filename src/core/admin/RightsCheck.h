#pragma once

#include <QString>

#include "data/fb/DbError.h"

namespace hemu::core {

/// An action the acting operator's rights withhold, refused by the core service itself (the
/// windows' disabled buttons are not the only guard). A fb::DbError, so every handler of a
/// failed action shows its text after its usual prefix.
class RightWithheld : public fb::DbError
{
public:
    explicit RightWithheld(const QString& action);
};

/// Throws RightWithheld("…") when the logged-in operator's rights (OperatorRights::current())
/// withhold the main-menu item `menuName` or the control `control` of the window it opens.
/// `action` names the action in the message ("审核"). Nothing is withheld from the built-in
/// administrator or when no operator is logged in (tools and tests).
void requireRight(const QString& menuName, const QString& control, const QString& action);

/// Whether the same rights allow the control (for windows that enable a button again).
bool rightAllows(const QString& menuName, const QString& control);

} // namespace hemu::core
