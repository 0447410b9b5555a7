/*
 * Opens a list window's record dialog to add, edit or view a record, and reports whether the list
 * must reload.
 */
#include "ui/masterdata/RecordDialog.h"

#include <exception>

#include "common/Messenger.h"
#include "ui/framework/BaseInputDialog.h"

namespace hemu::ui {

bool runRecordDialog(const RecordDialogFactory& make, RecordAction action, const QString& key,
                     QString* renamedTo)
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
        const bool accepted = dlg->exec() == QDialog::Accepted;
        // The renamed key is read even when the dialog was cancelled, because a rename counts as a
        // change on its own.
        if (renamedTo)
            *renamedTo = dlg->renamedKey();
        return accepted || !dlg->renamedKey().isEmpty();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace hemu::ui
