/*
 * Base dialog for taking lines over from an earlier bill. A subclass builds its own widgets, calls
 * buildFrame, then fills the grids through reloadBills and reloadLines with its fetch routines. A
 * click on a bill row reloads its lines through the subclass's loadLines. 确定, or activating a bill
 * row, goes through choose, which accepts only with a current bill and at least one ticked line.
 * The caller then reads the lines with tickedLines. Database errors while loading are shown as
 * error messages.
 */
#include "ui/bills/BillLinesPicker.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

BillLinesPicker::BillLinesPicker(const QString& name, const QString& title, const QString& noBillText,
                                 const QString& noLinesText, QWidget* parent)
    : QDialog(parent), m_noBillText(noBillText), m_noLinesText(noLinesText)
{
    setObjectName(name);
    setWindowTitle(title);
    resize(1000, 640);
    // The dialog opens maximized; the size set just before is what it takes when the user restores
    // it.
    setWindowState(Qt::WindowMaximized);
}

BillLinesPicker::~BillLinesPicker() = default;

void BillLinesPicker::buildFrame(QLayout* top)
{
    m_master = new DataGrid(this);
    m_master->setObjectName(QStringLiteral("DBGridMain"));
    m_lines = new DataGrid(this);
    m_lines->setObjectName(QStringLiteral("DBGridDetail"));
    // Only the line grid gets tick boxes; the bill grid stays plain.
    m_lines->model()->setCheckable(true);

    auto* lay = new QVBoxLayout(this);
    if (top)
        lay->addLayout(top);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_master);
    split->addWidget(m_lines);
    lay->addWidget(split, 1);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    QPushButton* all = button("btnAll", "全选");
    QPushButton* none = button("btnNone", "全不选");
    bar->addStretch();
    QPushButton* ok = button("btnOK", "确定(&S)");
    QPushButton* close = button("btnClose", "关闭");
    lay->addLayout(bar);
    connect(all, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(ok, &QPushButton::clicked, this, &BillLinesPicker::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_master->view(), &QAbstractItemView::clicked, this, [this] { loadLines(); });
    // Activating a bill row acts like 确定, with the same checks.
    connect(m_master, &DataGrid::rowActivated, this, [this](int) { choose(); });
}

void BillLinesPicker::reloadBills(const std::function<fb::ResultSet()>& fetch, const ColumnsOf& columns)
{
    try {
        fb::ResultSet rs = fetch();
        // The grid's columns are derived from the field names the query actually returned.
        if (columns)
            m_master->setColumns(columns(rs.columns));
        m_master->model()->setRows(std::move(rs));
        // The first bill is made current so that loadLines has a bill to read.
        if (m_master->model()->rowCount() > 0)
            m_master->setCurrentSourceRow(0);
        m_master->fitColumns();
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    // This runs even after a failed fetch, so the line grid follows whatever bill is current, or
    // is cleared.
    loadLines();
}

void BillLinesPicker::reloadLines(const QString& codeField,
                                  const std::function<fb::ResultSet(const QString& code)>& fetch,
                                  const ColumnsOf& columns)
{
    // With no current bill, the lines of a bill shown earlier are dropped rather than left in
    // view.
    if (!m_master->hasCurrentRow()) {
        m_lines->model()->clear();
        return;
    }
    try {
        // The code is trimmed before it is handed to fetch.
        fb::ResultSet rs = fetch(m_master->currentValue(codeField).toString().trimmed());
        if (columns)
            m_lines->setColumns(columns(rs.columns));
        m_lines->model()->setRows(std::move(rs));
        m_lines->fitColumns();
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

void BillLinesPicker::selectAll(bool on)
{
    if (m_lines->model()->rowCount() > 0)
        m_lines->model()->setAllChecked(on);
}

void BillLinesPicker::choose()
{
    if (!m_master->hasCurrentRow()) {
        ShowWarning(m_noBillText);
        return;
    }
    // m_chosen is set before accept so that chosen() already reports true once the dialog's exec
    // returns.
    if (!m_lines->model()->checkedRows().empty()) {
        m_chosen = true;
        accept();
        return;
    }
    ShowWarning(m_noLinesText);
}

fb::ResultSet BillLinesPicker::tickedLines(const QStringList& fields) const
{
    fb::ResultSet out;
    out.columns = fields;
    // Each ticked row gives one result row, with its values in the order of `fields`.
    for (int r : m_lines->model()->checkedRows()) {
        std::vector<QVariant> values;
        for (const QString& f : fields)
            values.push_back(m_lines->model()->value(r, f));
        out.rows.push_back(values);
    }
    return out;
}

} // namespace hemu::ui
