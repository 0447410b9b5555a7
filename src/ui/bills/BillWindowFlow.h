#pragma once

#include <functional>
#include <optional>

#include "common/Messenger.h"

class QLabel;
class QWidget;

namespace hemu::ui {

/// The 已审核 and 未审核 seals of a bill window (imgYes, imgNo); exactly one shows.
struct BillSeals
{
    QLabel* yes = nullptr;
    QLabel* no = nullptr;

    /// Creates both labels as children of `parent` (the caller lays them out).
    static BillSeals create(QWidget* parent);
    void show(bool audited) const;
};

/// What every bill window does once its bill was stored by 保存: a clerk who may not audit
/// gets a draft; otherwise the bill is audited at once (SaveAndSh) or after the question.
/// `progress` is the open progress window of the save, if any (it shows the audit's text and
/// is closed before any message); `printAfter`, when set, runs after a draft or a successful
/// audit (the "print after saving" setting of the goods bills).
void offerAuditAfterSave(std::optional<ProgressScope>& progress, bool canAudit,
                         const std::function<bool()>& audit, const std::function<void()>& printAfter = {});

/// Leaving a bill window whose bill can still be saved: asks whether to save (or saves without
/// asking when `saveWithoutAsking`), saves on 是. True when the window may close: 否, or a
/// save after which `stillUnsaved` is false; a refused or failed save keeps the window open.
bool saveBeforeClosing(bool saveWithoutAsking, const std::function<void()>& save,
                       const std::function<bool()>& stillUnsaved);

} // namespace hemu::ui
