/*
 * Manages the account-set catalogue for one database type through an AccountSetService it owns. A
 * caller connects with connectCatalogue(), which fills the grid from list(). m_rows keeps the rows
 * in grid order, so a grid row index is also its index into m_rows. Opening, deleting and changing
 * a password each first run a static check on the row count and the selected name, then prompt and
 * call the service. Choosing a set fills m_choice and closes accepted, and both closing paths
 * disconnect the service.
 */
#include "ui/app/SelectDbWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "common/Settings.h"
#include "data/fb/DbError.h"
#include "ui/app/AddDbDialog.h"
#include "ui/app/FormKeys.h"
#include "ui/app/ServerConfigHook.h"
#include "ui/widgets/InputBox.h"

namespace hemu::ui {

namespace {

// Column order of the grid; ColumnCount sizes the table, so any new column goes before it.
enum Column
{
    ColName,
    ColDate,
    ColNote,
    ColumnCount
};

} // namespace

SelectDbWindow::SelectDbWindow(int dbType, QWidget* parent)
    : QDialog(parent), m_service(std::make_unique<core::AccountSetService>(dbType))
{
    setObjectName(QStringLiteral("frmSelectDB"));
    setWindowTitle(QStringLiteral("账套文件管理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("DBNAME"), QStringLiteral("DBDATE"), QStringLiteral("DBNOTE")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(25);
    m_grid->setColumnWidth(ColName, 100);
    m_grid->setColumnWidth(ColDate, 110);
    m_grid->setColumnWidth(ColNote, 230);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for the three column widths set above plus 4 pixels for the frame.
    m_grid->setMinimumWidth(100 + 110 + 230 + 4);
    // A double-click on any cell does the same as the "登陆当前账套" button.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { openSelected(); });

    m_open = new QPushButton(QStringLiteral("登陆当前账套"), this);
    m_open->setObjectName(QStringLiteral("btnLogin"));
    m_open->setDefault(true);
    m_add = new QPushButton(QStringLiteral("建立新的账套"), this);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_delete = new QPushButton(QStringLiteral("删除选中账套"), this);
    m_delete->setObjectName(QStringLiteral("btnDel"));
    m_password = new QPushButton(QStringLiteral("修改账套密码"), this);
    m_password->setObjectName(QStringLiteral("btnModPwd"));
    connect(m_open, &QPushButton::clicked, this, &SelectDbWindow::openSelected);
    connect(m_add, &QPushButton::clicked, this, &SelectDbWindow::newAccountSet);
    connect(m_delete, &QPushButton::clicked, this, &SelectDbWindow::deleteSelected);
    connect(m_password, &QPushButton::clicked, this, &SelectDbWindow::changePassword);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_open, m_add, m_delete, m_password}) {
        b->setMinimumSize(120, 32);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    // When the service refuses edits, only opening is offered and the other three buttons are
    // hidden.
    if (!m_service->canEdit()) {
        m_add->hide();
        m_delete->hide();
        m_password->hide();
    }
    // Enter on the list presses the default button "登陆当前账套".
    FormKeys::install(this)->release(m_grid);
}

SelectDbWindow::~SelectDbWindow() = default;

bool SelectDbWindow::connectCatalogue()
{
    try {
        m_service->connect();
    } catch (const fb::DbError& e) {
        ShowWarning(e.message());
        // For these two database types a failed connection also opens the server settings window.
        // The grid stays empty until connectCatalogue() is called again.
        if (m_service->dbType() == 929 || m_service->dbType() == 912)
            showServerConfigWindow(m_service->dbType(), this);
        return false;
    }
    loadList();
    return true;
}

void SelectDbWindow::loadList()
{
    try {
        m_rows = m_service->list();
    } catch (const fb::DbError& e) {
        // On a read error the rows are cleared, so the grid empties instead of keeping the old
        // list.
        m_rows.clear();
        ShowError(QStringLiteral("读取账套管理文件失败。") + e.message());
    }
    // Row r of the grid always shows m_rows[r], which selectedRow() relies on.
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const core::AccountSetRow& row = m_rows[size_t(r)];
        m_grid->setItem(r, ColName, new QTableWidgetItem(row.name));
        m_grid->setItem(r, ColDate, new QTableWidgetItem(row.date.toString(QStringLiteral("yyyy-MM-dd"))));
        m_grid->setItem(r, ColNote, new QTableWidgetItem(row.note));
    }
    // The first row is selected so Enter or the open button works at once.
    if (!m_rows.empty())
        m_grid->selectRow(0);
}

bool SelectDbWindow::selectByName(const QString& name)
{
    for (int r = 0; r < int(m_rows.size()); ++r) {
        // Stored names are trimmed before comparing, while the name passed in is compared as
        // given.
        if (m_rows[size_t(r)].name.trimmed() == name) {
            m_grid->selectRow(r);
            return true;
        }
    }
    return false;
}

const core::AccountSetRow* SelectDbWindow::selectedRow() const
{
    const int r = m_grid->currentRow();
    // Returns null for -1, which means no current row, or for an index beyond m_rows.
    if (r < 0 || r >= int(m_rows.size()))
        return nullptr;
    return &m_rows[size_t(r)];
}

void SelectDbWindow::openSelected()
{
    const core::AccountSetRow* row = selectedRow();
    const core::Reply check =
        core::AccountSetService::checkOpen(!m_rows.empty(), row ? row->name : QString());
    if (check.failed()) {
        check.show();
        return;
    }
    // The dbName and serverDir are trimmed, and cloudKey is copied as is; the caller reads
    // m_choice after exec().
    m_choice.dbName = row->name.trimmed();
    m_choice.serverDir = m_service->serverDir().trimmed();
    m_choice.cloudKey = m_service->cloudKey();
    m_canLogin = true;
    accept();
}

void SelectDbWindow::newAccountSet()
{
    {
        // The inner scope destroys the dialog before loadList() runs, so the list is reread
        // whether or not a set was added.
        AddDbDialog dialog(*m_service, this);
        dialog.exec();
    }
    loadList();
}

void SelectDbWindow::deleteSelected()
{
    const core::AccountSetRow* row = selectedRow();
    const QString name = row ? row->name.trimmed() : QString();
    const core::Reply check = core::AccountSetService::checkDelete(!m_rows.empty(), name);
    if (check.failed()) {
        check.show();
        return;
    }
    if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的账套文件：[ ") + name + QStringLiteral(" ]")))
        return;
    // The prompt shows Settings::defaultPassword() as a hint. The typed text goes unchanged to
    // remove(), whose reply decides the outcome.
    const QString typed =
        InputBox::ask(QStringLiteral("账套密码"), QStringLiteral("输入账套密码:(默认为 ") +
                                                      Settings::defaultPassword() + QStringLiteral(")"));
    const core::Reply reply = m_service->remove(*row, typed);
    reply.show();
    // The list is reread only when the removal did not fail.
    if (!reply.failed())
        loadList();
}

void SelectDbWindow::changePassword()
{
    const core::AccountSetRow* row = selectedRow();
    const core::Reply check =
        core::AccountSetService::checkChangePassword(!m_rows.empty(), row ? row->name : QString());
    if (check.failed()) {
        check.show();
        return;
    }
    const QString title = QStringLiteral("账套密码");
    // The three prompts are asked in turn. The values reach the service together, and its reply is
    // shown whatever the outcome.
    const QString old = InputBox::ask(title, QStringLiteral("请输入旧密码：(默认为 ") +
                                                 Settings::defaultPassword() + QStringLiteral(")"));
    const QString new1 = InputBox::ask(title, QStringLiteral("请输入新密码："));
    const QString new2 = InputBox::ask(title, QStringLiteral("请再次输入新密码："));
    m_service->changePassword(*row, old, new1, new2).show();
}

void SelectDbWindow::closeEvent(QCloseEvent* event)
{
    // Closing through the title bar passes through here, and QDialog::closeEvent then rejects,
    // which reaches done() and disconnects again.
    m_service->disconnect();
    QDialog::closeEvent(event);
}

void SelectDbWindow::done(int result)
{
    // Every accept and reject ends here, so the catalogue connection is dropped on each way out.
    m_service->disconnect();
    QDialog::done(result);
}

} // namespace hemu::ui
