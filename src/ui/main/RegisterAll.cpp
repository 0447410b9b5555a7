#include "ui/main/WindowRegistry.h"

namespace hemu::ui {

// Each area registers its windows in a function of its own; add one declaration and one
// call per area.
void registerAdminWindows();
void registerBackupWindows();
void registerAppWindows();
void registerBillWindows();
void registerPartnerWindows();
void registerMasterDataWindows();
void registerMoneyWindows();
void registerPrintingWindows();
void registerReportWindows();

void registerAllWindows()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAdminWindows();
    registerBackupWindows();
    registerAppWindows();
    registerBillWindows();
    registerPartnerWindows();
    registerMasterDataWindows();
    registerMoneyWindows();
    registerPrintingWindows();
    registerReportWindows();
}

} // namespace hemu::ui
