/*
 * Builds a modal employee picker: a keyword edit above a grid of active employees read from
 * ZLEMPLOYEE, with select and close buttons. load() refills the grid from the database each time
 * Return is pressed in the keyword edit. choose() stores the current row's trimmed EMPNAME in
 * m_chosen and accepts the dialog. pick() runs that whole cycle and hands back the name. The
 * constructor calls load() once, so the grid opens with every active employee listed.
 */
#include "ui/bills/SelectEmpDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/bills/BillColumns.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

SelectEmpDialog::SelectEmpDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectEmp"));
    setWindowTitle(QStringLiteral("职员选择"));
    resize(560, 420);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_edtKey = new QLineEdit(this);
    m_edtKey->setObjectName(QStringLiteral("edtKey"));
    m_edtKey->setPlaceholderText(QStringLiteral("输入编码、姓名、电话等关键字并按回车键搜索"));
    bar->addWidget(new QLabel(QStringLiteral("查询："), this));
    bar->addWidget(m_edtKey, 1);
    lay->addLayout(bar);
    m_grid = new DataGrid(this);
    m_grid->setColumns({gridColumn(QStringLiteral("EMPCODE"), QStringLiteral("职员编码")),
                        gridColumn(QStringLiteral("EMPNAME"), QStringLiteral("职员姓名")),
                        gridColumn(QStringLiteral("EMPSEX"), QStringLiteral("性别")),
                        gridColumn(QStringLiteral("EMPPHONE"), QStringLiteral("联系电话")),
                        gridColumn(QStringLiteral("EMPNOTE"), QStringLiteral("备注"))});
    lay->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("选择(&S)"), this);
    ok->setObjectName(QStringLiteral("btnSelect"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(ok);
    buttons->addWidget(close);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &SelectEmpDialog::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edtKey, &QLineEdit::returnPressed, this, &SelectEmpDialog::load);
    // Activating a row picks it just like the select button; the row index is ignored because
    // choose() reads the grid's current row.
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { choose(); });
    load();
}

std::optional<QString> SelectEmpDialog::pick(QWidget* parent)
{
    SelectEmpDialog dlg(parent);
    // An accepted dialog whose chosen name is empty (an employee with a blank name) still yields
    // nullopt, so callers never receive an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.chosen().isEmpty())
        return std::nullopt;
    return dlg.chosen();
}

void SelectEmpDialog::load()
{
    QString sql = QStringLiteral(
        "SELECT EMPCODE, EMPNAME, EMPSEX, EMPPHONE, EMPNOTE FROM ZLEMPLOYEE WHERE EMPSTATE=TRUE");
    fb::Params params;
    const QString key = m_edtKey->text().trimmed();
    // An empty or all-blank keyword lists every active employee. Otherwise the single parameter
    // :k, wrapped in % on both sides, is matched as a substring against code, name, phone and
    // IMCODE; key "13" becomes "%13%".
    if (!key.isEmpty()) {
        sql +=
            QStringLiteral(" AND (EMPCODE LIKE :k OR EMPNAME LIKE :k OR EMPPHONE LIKE :k OR IMCODE LIKE :k)");
        params.emplace_back(QStringLiteral("k"), QLatin1Char('%') + key + QLatin1Char('%'));
    }
    sql += QStringLiteral(" ORDER BY EMPCODE");
    // On a database error the grid keeps its previous rows and only the message is shown.
    try {
        m_grid->model()->setRows(fb::select(Dm::current().connection(), sql, params));
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

void SelectEmpDialog::choose()
{
    // With no current row (an empty result) the dialog stays open and m_chosen keeps whatever it
    // held before.
    if (!m_grid->hasCurrentRow()) {
        ShowWarning(QStringLiteral("没有职员信息。"));
        return;
    }
    m_chosen = m_grid->currentValue(QStringLiteral("EMPNAME")).toString().trimmed();
    accept();
}

} // namespace hemu::ui
