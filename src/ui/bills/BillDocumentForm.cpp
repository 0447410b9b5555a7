/*
 * Runs the shared shell of every bill window. addRecord, editRecord and viewRecord call the
 * subclass's prepare step and open the dialog modally with exec() only when that step returns
 * true. runSave checks the bill, stores it under a progress window, then passes that still-open
 * window to offerAuditAfterSave along with the audit and print hooks. Every close goes through
 * done(), which may save first and can keep the window open.
 */
#include "ui/bills/BillDocumentForm.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <optional>

#include "ui/main/Rights.h"

namespace hemu::ui {

BillDocumentForm::BillDocumentForm(const bills::BillKind& kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_seals(BillSeals::create(this))
{
    setObjectName(kind.billWindowName);
}

BillDocumentForm::~BillDocumentForm() = default;

QPushButton* BillDocumentForm::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QPushButton* BillDocumentForm::addToolButton(QHBoxLayout* bar, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(72);
    bar->addWidget(b);
    return b;
}

void BillDocumentForm::addRecord()
{
    if (prepareAdd())
        exec();
}

void BillDocumentForm::editRecord(const QString& billCode)
{
    if (prepareEdit(billCode))
        exec();
}

void BillDocumentForm::viewRecord(const QString& billCode)
{
    if (prepareView(billCode))
        exec();
}

void BillDocumentForm::runSave()
{
    // A disabled 保存 stops the save even when runSave is reached by another route; readyToSave
    // shows its own fault before returning false.
    if (!button(QStringLiteral("btnSave"))->isEnabled() || !readyToSave())
        return;
    // Held in an optional so the progress window can be closed before the failure box, and
    // otherwise handed on still open.
    std::optional<ProgressScope> progress;
    progress.emplace(QStringLiteral("正在存入数据，请稍后..."));
    if (!storeBill()) {
        progress.reset();
        ShowError(QStringLiteral("保存失败"));
        return;
    }
    afterStored();
    offerAuditAfterSave(
        progress, button(QStringLiteral("btnSH"))->isEnabled(), [this] { return auditAfterSave(); },
        [this] { printAfterSave(); });
}

void BillDocumentForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    prepareShow();
    applyRights(this, m_kind.menuName);
}

void BillDocumentForm::done(int result)
{
    // m_closing stops a close that is triggered during the save on the way out from asking again:
    // that nested done() skips this block and closes.
    if (!m_closing && offersSaveOnClose()) {
        m_closing = true;
        const bool mayClose = saveBeforeClosing(
            savesOnCloseWithoutAsking(), [this] { saveOnClose(); }, [this] { return stillUnsaved(); });
        m_closing = false;
        // A refused save returns before QDialog::done, so the dialog stays open.
        if (!mayClose) {
            closeSaveRefused();
            return;
        }
    }
    beforeClose();
    QDialog::done(result);
}

} // namespace hemu::ui
