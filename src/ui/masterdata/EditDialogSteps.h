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

/// Runs the service's check of the record in `dialog`: true when it passes. Otherwise the
/// first fault is shown and the user put on its field (a combo box drops down, an enabled line
/// edit gets the focus with its text selected), or "提示：" and the database's text are shown
/// when the check could not run.
bool passesCheck(QWidget* dialog, const std::function<std::optional<core::FieldFault>()>& check);

/// Runs a write of the save flow: false after showing "提示：" and the database's text when
/// it failed.
bool writeOrWarn(const std::function<void()>& write);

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
