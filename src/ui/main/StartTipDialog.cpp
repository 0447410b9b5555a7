/*
 * Shows a start-up tip with four steps, a link-style button that only emits helpRequested (the
 * caller decides what opens), and a box that turns HelpTip off in the settings file when ticked at
 * closing time.
 */
#include "ui/main/StartTipDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "data/Dm.h"

namespace hemu::ui {

// The window stays above the frame even while other windows take focus.
StartTipDialog::StartTipDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStartTip"));
    setWindowTitle(QStringLiteral("提示"));
    setMinimumWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->setSpacing(10);
    // Pairs of a bold heading and an indented, word-wrapped text, added to the layout in this
    // order.
    const std::pair<const char16_t*, const char16_t*> steps[] = {
        {u"第一步：设置好 基础资料", u"录入商品、客户供应商、职员、仓库和结算帐户等资料。"},
        {u"第二步：录出入库单据", u"开销售送货单、采购进货单等出入库单据，审核后库存自动变化。"},
        {u"第三步：自动生成统计表", u"库存、出入明细、销售统计、利润和应收应付报表由单据自动生成。"},
        {u"第四步：其它项设置", u"在系统管理中设置公司信息、小数位数、系统参数和操作员权限。"},
    };
    for (const auto& [head, text] : steps) {
        auto* h = new QLabel(QString::fromUtf16(head), this);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        auto* t = new QLabel(QString::fromUtf16(text), this);
        t->setWordWrap(true);
        t->setContentsMargins(16, 0, 0, 0);
        layout->addWidget(h);
        layout->addWidget(t);
    }
    auto* help = new QPushButton(QStringLiteral("点击查看使用教程"), this);
    help->setObjectName(QStringLiteral("pnlHelp"));
    help->setFlat(true);
    help->setCursor(Qt::PointingHandCursor);
    help->setStyleSheet(QStringLiteral("color: #1A5FB4; text-decoration: underline;"));
    // The dialog stays open after the help signal is emitted.
    connect(help, &QPushButton::clicked, this, &StartTipDialog::helpRequested);
    layout->addWidget(help, 0, Qt::AlignLeft);

    m_noMore = new QCheckBox(QStringLiteral("以后不再提示这个窗口"), this);
    m_noMore->setObjectName(QStringLiteral("chkNoTip"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_noMore);
    bottom->addStretch();
    bottom->addWidget(ok);
    layout->addLayout(bottom);
}

// done runs for accept, reject and a window close alike, so the box is honoured however the dialog
// ends. Nothing is written when the box is unticked or when no Dm exists.
void StartTipDialog::done(int result)
{
    if (m_noMore->isChecked() && Dm::hasCurrent())
        Dm::current().settings().setFlag(AppPaths::sysSetIni(), QStringLiteral("HelpTip"), false);
    QDialog::done(result);
}

} // namespace hemu::ui
