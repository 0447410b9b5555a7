/*
 * A single-choice picker for master records, configured by a MasterPickerKind. The class tree and
 * the keyword edit each build a MasterFilter, load limits it to records in use and fills the grid
 * page by page, and choose closes the dialog on the current row. prepare resets the choice and
 * reloads the tree before each run, and done saves the grid layout that prepare restored. The key
 * edit and the grid view are event-filtered, so Down moves from the key to the grid and Enter in
 * the grid chooses.
 */
#include "ui/masterdata/MasterPicker.h"

#include <utility>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/admin/RightsCheck.h"
#include "data/fb/DbError.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/ListLoading.h"

namespace hemu::ui {

MasterPicker::MasterPicker(MasterPickerKind kind, QWidget* parent) : QDialog(parent), m_kind(std::move(kind))
{
    setObjectName(m_kind.objectName);
    setWindowTitle(m_kind.title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(m_kind.size);

    auto* toolbar = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("       选择       "), this);
    select->setObjectName(QStringLiteral("btnSelect"));
    m_btnAdd = new QPushButton(QStringLiteral("新增"), this);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // Without focus the buttons never take it away from the key edit or the grid, where the keys
    // are handled.
    for (QPushButton* b : {select, m_btnAdd, close}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        toolbar->addWidget(b);
    }
    toolbar->addStretch();

    m_edtKey = new QLineEdit(this);
    m_edtKey->setObjectName(QStringLiteral("edtKey"));
    m_edtKey->setPlaceholderText(hintText());
    // Both the key edit and the grid view carry keepsEnter. Enter in the edit runs search through
    // returnPressed, and Enter in the grid runs choose through eventFilter.
    m_edtKey->setProperty("keepsEnter", true);
    m_tree = new ClassTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvClass"));
    m_tree->setTable(m_kind.classTable);
    m_tree->setMaximumWidth(200);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setColumns(m_kind.columns());
    m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->view()->setProperty("keepsEnter", true);

    auto* right = new QVBoxLayout;
    right->addWidget(m_edtKey);
    right->addWidget(m_grid, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body, 1);

    connect(select, &QPushButton::clicked, this, &MasterPicker::choose);
    connect(m_btnAdd, &QPushButton::clicked, this, &MasterPicker::addNew);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edtKey, &QLineEdit::returnPressed, this, &MasterPicker::search);
    // Activating a row chooses it, just as the select button does.
    connect(m_grid, &DataGrid::rowActivated, this, [this] { choose(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &MasterPicker::classChanged);
    m_edtKey->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
    // 新增 only for operators who may open the list of these records: the picker is no way
    // around a withheld right.
    m_btnAdd->setEnabled(core::rightAllows(m_kind.menuName, QStringLiteral("btnAdd")));
    installFormBehaviour(this);
}

bool MasterPicker::runModal()
{
    prepare();
    exec();
    return isSelect();
}

void MasterPicker::prepare()
{
    m_isSelect = false;
    m_tree->reload(); // selects the root, which loads every record in use
    m_grid->restoreLayout(objectName());
    m_grid->applyCaptions(m_kind.captionTable);
    m_edtKey->setFocus();
}

void MasterPicker::load(const core::MasterFilter& filter)
{
    core::MasterFilter f = filter;
    f.onlyEnabled = true; // records out of use never reach a bill
    try {
        // Rows load 200 per page. A database error empties the grid and shows a tip with the
        // kind's prefix instead of passing the exception on.
        loadPages(m_grid, m_kind.listQuery(f), 200);
    } catch (const fb::DbError& e) {
        m_grid->model()->clear();
        ShowTip(m_kind.errorPrefix + e.message());
    }
}

void MasterPicker::classChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    core::MasterFilter f;
    // The root item, or no current item, leaves classIds empty, which loads every record in use.
    // Any other item filters by itself and all its descendants.
    if (item && !m_tree->isRoot(item))
        f.classIds = m_tree->selfAndDescendants(item);
    load(f);
}

void MasterPicker::search()
{
    const QString key = m_edtKey->text().trimmed();
    // Empty input, or the hint text itself, leaves the list unchanged. A keyword search builds a
    // fresh filter, so it does not keep the class filter.
    if (key.isEmpty() || key == hintText())
        return;
    core::MasterFilter f;
    f.keyword = key;
    load(f);
}

QString MasterPicker::currentText(const QString& field) const
{
    // Gives an empty string when no row is current.
    if (!m_grid->hasCurrentRow())
        return {};
    return m_grid->currentValue(field).toString();
}

void MasterPicker::choose()
{
    // With an empty list the warning shows and the dialog stays open. When rows exist but none is
    // current, the first source row becomes current, so the caller always reads an actual row.
    if (m_grid->model()->rowCount() == 0) {
        ShowWarning(m_kind.emptyMessage);
        return;
    }
    if (!m_grid->hasCurrentRow())
        m_grid->setCurrentSourceRow(0);
    m_isSelect = true;
    accept();
}

void MasterPicker::addNew()
{
    // Direct calls that bypass the disabled button still respect the right.
    if (!m_btnAdd->isEnabled())
        return;
    m_kind.addRecord(this);
    // After adding, the key is cleared and the current class reloads, so the new record shows when
    // it is in use and in that class.
    m_edtKey->clear();
    classChanged();
}

bool MasterPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_edtKey && key == Qt::Key_Down) {
            m_edtKey->clear(); // the grey hint comes back
            m_grid->view()->setFocus();
            // Returning true consumes the key, so the edit never handles Down itself.
            return true;
        }
        if (watched == m_grid->view() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MasterPicker::done(int result)
{
    // Every close, whether by choose, select, close or Escape, passes through done, so the layout
    // is saved each time.
    m_grid->saveLayout(objectName());
    QDialog::done(result);
}

} // namespace hemu::ui
