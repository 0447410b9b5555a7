/*
 * Shared steps for the master-data edit dialogs: running a service check, a write or a rename, and
 * driving the automatic-code box. passesCheck, writeOrWarn and askRename catch an fb::DbError and
 * show it as a warning or tip. They then return false or nothing, so a database failure does not
 * leave the dialog. showFieldFault finds the faulty widget by object name and moves the user to
 * it. startCode and switchAutoCode keep the code edit disabled while an automatic code fills it,
 * and enabled for typing otherwise.
 */
#include "ui/masterdata/EditDialogSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/widgets/InputBox.h"

namespace hemu::ui {

namespace {

void showFieldFault(QWidget* dialog, const core::FieldFault& fault)
{
    ShowWarning(fault.message);
    // The fault names a widget by object name. A combo box with that name is tried first, then a
    // line edit; when neither matches, only the warning is shown.
    if (QComboBox* c = dialog->findChild<QComboBox*>(fault.field)) {
        c->showPopup();
    } else if (QLineEdit* e = dialog->findChild<QLineEdit*>(fault.field)) {
        // A disabled edit, such as an automatically filled code, cannot take the focus, so it is
        // left alone.
        if (e->isEnabled()) {
            e->setFocus();
            e->selectAll();
        }
    }
}

} // namespace

bool passesCheck(QWidget* dialog, const std::function<std::optional<core::FieldFault>()>& check)
{
    std::optional<core::FieldFault> fault;
    try {
        fault = check();
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
    if (!fault)
        return true;
    showFieldFault(dialog, *fault);
    return false;
}

bool writeOrWarn(const std::function<void()>& write)
{
    try {
        write();
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
    return true;
}

void showUpdateError(const fb::DbError& error, const QString& existsMessage)
{
    // Both tests count as a taken key, so a violation that isUniqueViolation does not flag is
    // still recognised by the database's message text.
    if (error.isUniqueViolation() ||
        error.message().contains(QLatin1String("violation of primary or unique key")))
        ShowWarning(existsMessage);
    else
        ShowWarning(QStringLiteral("错误信息：") + error.message());
}

void startCode(QCheckBox* autoBox, QLineEdit* code, QLineEdit* name, bool autoOn,
               const std::function<QString()>& next)
{
    autoBox->setEnabled(true);
    if (autoOn) {
        autoBox->setChecked(true);
        code->setEnabled(false);
        code->setText(next());
        // An empty automatic code falls back to typing: the edit is re-enabled and the box
        // unticked for this record only, since no setting is written here.
        if (code->text().isEmpty()) {
            code->setEnabled(true);
            autoBox->setChecked(false);
        }
        name->setFocus();
    } else {
        autoBox->setChecked(false);
        code->setEnabled(true);
        code->setFocus();
    }
}

void switchAutoCode(QLineEdit* code, const QString& flagKey, bool on, const std::function<QString()>& next)
{
    // The choice is written at once, whether or not the record is saved afterwards.
    Dm::current().settings().setFlag(AppPaths::sysSetIni(), flagKey, on);
    code->setEnabled(!on);
    if (on)
        code->setText(next());
    else
        code->clear();
}

std::optional<QString> askRename(const QString& caption, const QString& prompt, const QString& existsMessage,
                                 const std::function<core::RenameResult(const QString& newKey)>& rename)
{
    // A blank answer, after trimming, ends the step before rename runs.
    const QString answer = InputBox::ask(caption, prompt).trimmed();
    if (answer.isEmpty())
        return std::nullopt;
    try {
        // Only Renamed leaves the switch and returns the new key; Blank and NotFound end without a
        // message.
        switch (rename(answer)) {
        case core::RenameResult::Exists:
            ShowWarning(existsMessage);
            return std::nullopt;
        case core::RenameResult::Blank:
        case core::RenameResult::NotFound:
            return std::nullopt;
        case core::RenameResult::Renamed:
            break;
        }
    } catch (const fb::DbError& e) {
        ShowTip(QStringLiteral("错误：") + e.message());
        return std::nullopt;
    }
    return answer;
}

} // namespace hemu::ui
