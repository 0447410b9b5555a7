#pragma once

#include <vector>

#include <QString>

namespace hemu {

/// One right of the template's ZlFunModule: a main-menu item (ifForm 1), a group, or a
/// control inside a window (upKey = the mainKey of the menu item that opens the window).
struct RightEntry
{
    int mainKey;
    int upKey;
    QString moduleEnName; // component name (objectName) of the menu item or control
    QString moduleChName; // caption shown in the rights tree
    int ifForm;
};

/// The catalogue of rights written into every new account set. Later windows append
/// rows for their controls; keys are stable once released.
const std::vector<RightEntry>& rightsCatalogue();

} // namespace hemu
