/*
 * Shared steps of the bill windows. BillSeals keeps the two seal labels, and only one shows at a
 * time. offerAuditAfterSave decides after a save whether and how to audit, and saveBeforeClosing
 * asks before a window closes. Both hand their real work to callbacks from the window.
 */
#include "ui/bills/BillWindowFlow.h"

#include <QLabel>

#include "data/Dm.h"
#include "ui/bills/BillStamp.h"

namespace hemu::ui {

BillSeals BillSeals::create(QWidget* parent)
{
    BillSeals seals;
    seals.yes = new QLabel(parent);
    seals.yes->setObjectName(QStringLiteral("imgYes"));
    seals.yes->setPixmap(billStamp(true));
    seals.no = new QLabel(parent);
    seals.no->setObjectName(QStringLiteral("imgNo"));
    seals.no->setPixmap(billStamp(false));
    return seals;
}

void BillSeals::show(bool audited) const
{
    yes->setVisible(audited);
    no->setVisible(!audited);
}

void offerAuditAfterSave(std::optional<ProgressScope>& progress, bool canAudit,
                         const std::function<bool()>& audit, const std::function<void()>& printAfter)
{
    const QString auditing = QStringLiteral("正在审核数据，请稍后...");
    const auto finish = [&](bool audited, const QString& tip) {
        // The progress window is closed before any message, so it cannot cover the message box.
        progress.reset();
        if (!audited) {
            ShowError(QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"));
            return;
        }
        ShowTip(tip);
        if (printAfter)
            printAfter();
    };
    // A clerk without the audit right counts as a success with the draft tip, so printAfter still
    // runs.
    if (!canAudit) {
        finish(true, QStringLiteral("单据已成功存入草稿。"));
        return;
    }
    // With SaveAndSh the bill is audited without asking, reusing the save's progress window when
    // one is open.
    if (Dm::current().settings().SaveAndSh) {
        if (progress)
            progress->setText(auditing);
        else
            progress.emplace(auditing);
        const bool audited = audit();
        finish(audited, QStringLiteral("单据信息已保存并审核入账成功。"));
        return;
    }
    // The progress window is closed before the question appears.
    progress.reset();
    if (AskYesNo(QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"))) {
        progress.emplace(auditing);
        const bool audited = audit();
        finish(audited, QStringLiteral("单据信息已审核入账成功。"));
        return;
    }
    // A declined audit still prints when printing is asked for.
    if (printAfter)
        printAfter();
}

bool saveBeforeClosing(bool saveWithoutAsking, const std::function<void()>& save,
                       const std::function<bool()>& stillUnsaved)
{
    const bool saveNow =
        saveWithoutAsking ||
        AskYesNo(QStringLiteral("修改状态如更改了单据信息请点【保存】按钮保存信息，点【是】按钮执行保存。"));
    if (!saveNow)
        return true;
    save();
    // The window may close only when the save cleared the unsaved state.
    return !stillUnsaved();
}

} // namespace hemu::ui
