/*
 * Runs the start-up steps in a fixed order: the account-set window yields a choice, the shared
 * data module connects to it, and the login window admits an operator. Each failure returns false,
 * and once a connection was tried the data module is disconnected before returning.
 */
#include "ui/app/StartupSequence.h"

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/Settings.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/app/LoginWindow.h"
#include "ui/app/SelectDbWindow.h"
#include "ui/app/ServerConfigHook.h"
#include "ui/app/TerminationSignals.h"

namespace hemu::ui {

bool StartupSequence::run(Dm& dm)
{
    // The edition; SysSet.ini is only read here, never created.
    const int dbType = Settings::readDbType(AppPaths::sysSetIni());

    AccountSetChoice choice;
    {
        // The block ends the window, and with it its own catalogue connection, before the data
        // module connects to the chosen set.
        SelectDbWindow window(dbType);
        if (!window.connectCatalogue())
            return false;
        takeTerminationSignals(); // the engine set its own handlers when it started
        window.exec();
        if (!window.canLogin())
            return false;
        choice = window.choice();
    }

    Dm::setCurrent(&dm);
    try {
        dm.connect(choice);
        // Taken again because opening the account set starts the engine, which installs its own
        // handlers.
        takeTerminationSignals();
    } catch (const fb::DbError& e) {
        dm.disconnect();
        ShowError(e.message());
        // Only the network (929) and cloud (912) editions have a settings window to offer after a
        // failed connection.
        if (dbType == 929 || dbType == 912)
            showServerConfigWindow(dbType);
        return false;
    }

    LoginWindow login(dm);
    login.exec();
    if (!login.canLogin()) {
        dm.disconnect();
        return false;
    }
    return true;
}

} // namespace hemu::ui
