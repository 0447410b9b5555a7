/*
 * Provides a modal goods picker for bills. prepare (called by showSpInfo) reloads the class tree
 * and, unless m_snScan is set, loads all enabled goods. It then restores the grid layout, shows
 * the purchase or sales price column for the bill type, and shows stock labels when a warehouse
 * name m_ckName is set. The class tree and the Enter-key search reload the checkable grid. choose,
 * a double-click, or Enter in the grid accepts the dialog. Callers then read the checked rows
 * through selectedCodes or selectedValue. m_isSelect becomes true only in choose, and done saves
 * the layout on every close.
 */
#include "ui/masterdata/GoodsPicker.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/bills/BillLookups.h"
#include "core/admin/RightsCheck.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/Rights.h"
#include "ui/masterdata/GoodsColumns.h"
#include "ui/masterdata/GoodsEditDialog.h"
#include "ui/framework/ListLoading.h"

namespace hemu::ui {
namespace {

// The picker reads 200 rows per page, against 50 in the goods list.
constexpr int kPickerPage = 200;

// Bill types are trimmed and upper-cased before matching, so " jh" counts as "JH". A match shows
// the purchase price column.
bool purchaseSide(const QString& t)
{
    static const QStringList kinds = {QStringLiteral("JH"), QStringLiteral("RK"), QStringLiteral("PD"),
                                      QStringLiteral("DB"), QStringLiteral("SC"), QStringLiteral("LT"),
                                      QStringLiteral("TH"), QStringLiteral("LR")};
    return kinds.contains(t.trimmed().toUpper());
}

// A match shows the sales price column. A type in neither list hides both price columns; no type
// is in both lists.
bool salesSide(const QString& t)
{
    static const QStringList kinds = {QStringLiteral("XS"), QStringLiteral("CK"), QStringLiteral("XT")};
    return kinds.contains(t.trimmed().toUpper());
}

} // namespace

GoodsPicker::GoodsPicker(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectSp"));
    setWindowTitle(QStringLiteral("商品选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1000, 600);

    auto* toolbar = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("       选择       "), this);
    select->setObjectName(QStringLiteral("btnSelect"));
    m_btnAdd = new QPushButton(QStringLiteral("新增"), this);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    auto* all = new QPushButton(QStringLiteral("全选"), this);
    all->setObjectName(QStringLiteral("btnAll"));
    auto* none = new QPushButton(QStringLiteral("全清"), this);
    none->setObjectName(QStringLiteral("btnNone"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // Buttons take no focus and are not auto-default, so Enter in the key edit or the grid is not
    // taken by a button.
    for (QPushButton* b : {select, m_btnAdd, all, none, close}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        toolbar->addWidget(b);
    }
    toolbar->addStretch();

    m_edtSpKey = new QLineEdit(this);
    m_edtSpKey->setObjectName(QStringLiteral("edtSpKey"));
    m_edtSpKey->setPlaceholderText(hintText());
    m_edtSpKey->setProperty("keepsEnter", true);
    m_edtSpKey->setMinimumWidth(360);
    m_lbQtyCaption = new QLabel(QStringLiteral("当前仓库该商品库存数量："), this);
    m_lbQty = new QLabel(this);
    m_lbQty->setObjectName(QStringLiteral("lbQty"));
    m_lbQtyCaption->hide();
    m_lbQty->hide();
    auto* searchBar = new QHBoxLayout;
    searchBar->addWidget(m_edtSpKey);
    searchBar->addSpacing(20);
    searchBar->addWidget(m_lbQtyCaption);
    searchBar->addWidget(m_lbQty);
    searchBar->addStretch();

    m_tree = new ClassTreeView(this);
    m_tree->setTable(QStringLiteral("ZlSpClass"));
    m_tree->setMaximumWidth(220);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("gdGrid"));
    m_grid->view()->setEmptyText(QStringLiteral("无商品数据"));
    m_grid->setColumns(goodsColumns());
    // Rows are always checkable here, because the selection is read back as checked rows.
    m_grid->model()->setCheckable(true);
    m_grid->view()->setProperty("keepsEnter", true);

    auto* right = new QVBoxLayout;
    right->addLayout(searchBar);
    right->addWidget(m_grid, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body, 1);

    connect(select, &QPushButton::clicked, this, &GoodsPicker::choose);
    connect(m_btnAdd, &QPushButton::clicked, this, &GoodsPicker::addGoods);
    connect(all, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edtSpKey, &QLineEdit::returnPressed, this, &GoodsPicker::search);
    connect(m_grid, &DataGrid::rowActivated, this, [this] { choose(); });
    // The stock label is refreshed when a cell is clicked.
    connect(m_grid->view(), &QAbstractItemView::clicked, this, [this] { showStock(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &GoodsPicker::classChanged);
    // The filters handle Down in the key edit and Enter in the grid; see eventFilter.
    m_edtSpKey->installEventFilter(this);
    m_grid->view()->installEventFilter(this);

    // 新增 only for operators who may open the goods list.
    m_btnAdd->setEnabled(core::rightAllows(QStringLiteral("mmSpInfo"), QStringLiteral("btnAdd")));
    installFormBehaviour(this);
}

void GoodsPicker::prepare(const QString& billType)
{
    m_billType = billType;
    m_isSelect = false;
    {
        // Signals are blocked so the reload does not trigger classChanged and load a second time,
        // or load at all when m_snScan is set.
        const QSignalBlocker block(m_tree);
        m_tree->reload();
    }
    // With m_snScan set, the grid keeps whatever rows it already has.
    if (!m_snScan)
        load({});
    m_grid->restoreLayout(objectName());
    m_grid->applyCaptions(QStringLiteral("ZLSPINFO"));
    const int in = m_grid->columnOf(QStringLiteral("SPINPRICE"));
    const int out = m_grid->columnOf(QStringLiteral("SPOUTPRICE"));
    m_grid->view()->setColumnHidden(in, !purchaseSide(billType));
    m_grid->view()->setColumnHidden(out, !salesSide(billType));
    // The stock labels appear only when a warehouse name is set; showStock uses the same test.
    const bool stock = !m_ckName.isEmpty();
    m_lbQtyCaption->setVisible(stock);
    m_lbQty->setVisible(stock);
    m_edtSpKey->setFocus();
}

int GoodsPicker::showSpInfo(const QString& billType)
{
    prepare(billType);
    return exec();
}

void GoodsPicker::load(const core::GoodsFilter& filter)
{
    core::GoodsFilter f = filter;
    f.onlyEnabled = true; // disabled goods never reach a bill
    try {
        loadPages(m_grid, core::goodsListQuery(f), kPickerPage);
    } catch (const fb::DbError& e) {
        m_grid->model()->clear();
        ShowError(e.message());
    }
}

void GoodsPicker::classChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    core::GoodsFilter f;
    // The root or no item lists all classes. Any keyword is dropped.
    if (item && !m_tree->isRoot(item))
        f.classIds = m_tree->selfAndDescendants(item);
    load(f);
}

void GoodsPicker::search()
{
    const QString key = m_edtSpKey->text().trimmed();
    // An empty key, or the hint text itself, leaves the current rows in place.
    if (key.isEmpty() || key == hintText())
        return;
    core::GoodsFilter f;
    f.keyword = key;
    load(f);
}

void GoodsPicker::showStock()
{
    if (m_ckName.isEmpty() || !m_grid->hasCurrentRow())
        return;
    try {
        const std::optional<Decimal> qty = bills::stockQuantity(
            Dm::current().connection(), m_ckName, m_grid->currentValue(QStringLiteral("SPCODE")).toString());
        // A missing quantity is shown as "0". Others are formatted with the CountSet setting.
        m_lbQty->setText(qty ? formatNumber(*qty, Dm::current().settings().CountSet) : QStringLiteral("0"));
    } catch (const fb::DbError& e) {
        // A status line, read at every row change: it shows why it is blank instead of a dialog.
        m_lbQty->setText(QString());
        m_lbQty->setToolTip(e.message());
    }
}

void GoodsPicker::choose()
{
    RowsModel* m = m_grid->model();
    if (m->rowCount() == 0) {
        ShowWarning(QStringLiteral("没有商品信息。"));
        return;
    }
    // With nothing checked, the current row is checked so that a single pick works. If there is no
    // current row either, the dialog still accepts with an empty selection.
    if (m->checkedRows().empty() && m_grid->hasCurrentRow())
        m->setChecked(m_grid->currentRow(), true);
    m_isSelect = true;
    accept();
}

void GoodsPicker::selectAll(bool on)
{
    RowsModel* m = m_grid->model();
    if (m->rowCount() == 0) {
        ShowWarning(QStringLiteral("没有商品信息。"));
        return;
    }
    // Checking all first fetches every page, so unseen rows are checked too. Clearing needs only
    // the loaded rows.
    if (on)
        m->fetchAll();
    m->setAllChecked(on);
}

void GoodsPicker::addGoods()
{
    // The slot itself also honours the disabled button, which reflects the btnAdd right.
    if (!m_btnAdd->isEnabled())
        return;
    GoodsEditDialog dlg(this);
    dlg.addRecord();
    dlg.exec();
    // The reload uses an empty filter, so the class or keyword view and any checks are lost.
    load({});
}

QStringList GoodsPicker::selectedCodes() const
{
    QStringList codes;
    // Codes come in the order returned by checkedRows.
    for (int r : m_grid->model()->checkedRows())
        codes << m_grid->model()->value(r, QStringLiteral("SPCODE")).toString();
    return codes;
}

QVariant GoodsPicker::selectedValue(int index, const QString& field) const
{
    const std::vector<int> rows = m_grid->model()->checkedRows();
    // index counts checked rows, not grid rows. With rows 3 and 7 checked, index 1 reads row 7.
    // Out of range gives an invalid QVariant.
    if (index < 0 || index >= int(rows.size()))
        return {};
    return m_grid->model()->value(rows[size_t(index)], field);
}

bool GoodsPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_edtSpKey && key == Qt::Key_Down) {
            m_edtSpKey->clear(); // the grey hint comes back
            m_grid->view()->setFocus();
            return true;
        }
        if (watched == m_grid->view() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter checks the current row in addition to any rows already checked, then chooses.
            if (m_grid->hasCurrentRow())
                m_grid->model()->setChecked(m_grid->currentRow(), true);
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GoodsPicker::done(int result)
{
    // The layout is saved under objectName, the key prepare restores from, on accept, reject or
    // close.
    m_grid->saveLayout(objectName());
    QDialog::done(result);
}

} // namespace hemu::ui
