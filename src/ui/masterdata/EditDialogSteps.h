#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "core/masterdata/MasterRecord.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace hemu::fb {
class DbError;
}

namespace hemu::ui {

// Steps the master-data edit dialogs share around their save flow.

/// Shows a record's first fault and puts the user on its field in `dialog`: a combo box drops
/// down, an enabled line edit gets the focus with its text selected.
void showFieldFault(QWidget* dialog, const core::FieldFault& fault);

/// The warning of a failed update: `existsMessage` when the key is taken by another record,
/// otherwise "错误信息：" and the database's text.
void showUpdateError(const fb::DbError& error, const QString& existsMessage);

/// Prepares the code of a new record. With automatic codes on (`autoOn`) the box is ticked and
/// the code shows `next()`, or stays to be typed when no automatic code can be had, and the
/// name gets the focus; otherwise the code is typed.
void startCode(QCheckBox* autoBox, QLineEdit* code, QLineEdit* name, bool autoOn,
               const std::function<QString()>& next);

/// The automatic-code box clicked: writes the flag `flagKey` to SysSet.ini and fills the code
/// with `next()` or clears it for typing.
void switchAutoCode(QLineEdit* code, const QString& flagKey, bool on, const std::function<QString()>& next);

/// The 修改编码 / 修改名称 step: asks for a new key with `caption` and `prompt` and runs `rename`
/// with it. Warns `existsMessage` when the key is taken and tips "错误：" on a database error.
/// The new key when the record was renamed, otherwise nothing.
std::optional<QString> askRename(const QString& caption, const QString& prompt, const QString& existsMessage,
                                 const std::function<core::RenameResult(const QString& newKey)>& rename);

} // namespace hemu::ui
