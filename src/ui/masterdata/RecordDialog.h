#pragma once

#include <functional>
#include <memory>

#include <QString>

namespace hemu::ui {

class BaseInputDialog;

/// What a list window opens its record dialog for.
enum class RecordAction
{
    Add,
    Edit,
    View
};

/// Builds a list window's record dialog (with the list's grid, so its column titles become
/// the labels).
using RecordDialogFactory = std::function<std::unique_ptr<BaseInputDialog>()>;

/// Opens the dialog `make` builds for an action on the record `key` (Add ignores it) and runs
/// it modally. A dialog that cannot be opened shows "打开窗体失败。" with the reason, so the
/// list stays usable. Returns true when the dialog was accepted or renamed the record's key
/// (then renamedTo, when given, receives the new key): either way the list must reload.
bool runRecordDialog(const RecordDialogFactory& make, RecordAction action, const QString& key = {},
                     QString* renamedTo = nullptr);

} // namespace hemu::ui
