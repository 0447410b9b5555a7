#pragma once

#include <functional>

class QWidget;

namespace hemu::ui {

/// The server settings windows of the network (929) and cloud (912) editions belong to the
/// settings area; start-up shows them after a failed connection. The area installs them here.
using ServerConfigWindow = std::function<void(QWidget* parent)>;

void setServerConfigWindow(int dbType, ServerConfigWindow window);
/// Shows the settings window of the edition modally; nothing when none is installed.
void showServerConfigWindow(int dbType, QWidget* parent = nullptr);

} // namespace hemu::ui
