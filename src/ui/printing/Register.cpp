/*
 * Registers the frmBarCode action: it opens the barcode label window modally on the current
 * connection and returns when the window closes.
 */
#include "ui/main/WindowRegistry.h"

#include "data/Dm.h"
#include "ui/printing/PrintBarCodeWindow.h"

namespace hemu::ui {

void registerPrintingWindows()
{
    // The goods list's 打印标签条码 button.
    WindowRegistry::registerAction(QStringLiteral("frmBarCode"), [](QWidget* parent) {
        PrintBarCodeWindow window(Dm::current().connection(), parent);
        window.exec();
    });
}

} // namespace hemu::ui
