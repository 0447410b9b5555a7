#include "ui/masterdata/RecordDialog.h"

#include <exception>

#include "common/Messenger.h"
#include "ui/framework/BaseInputDialog.h"

namespace hemu::ui {

bool runRecordDialog(const RecordDialogFactory& make, RecordAction action, const QString& key)
{
    try {
        const std::unique_ptr<BaseInputDialog> dlg = make();
        switch (action) {
        case RecordAction::Add:
            dlg->addRecord();
            break;
        case RecordAction::Edit:
            dlg->editRecord(key);
            break;
        case RecordAction::View:
            dlg->viewRecord(key);
            break;
        }
        return dlg->exec() == QDialog::Accepted;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace hemu::ui
