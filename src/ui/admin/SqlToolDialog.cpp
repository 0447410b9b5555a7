/*
 * Runs SQL typed into the memo, or loaded from a file, against the current data module's
 * connection. execute() picks the query or update path from the radio buttons and passes the text
 * and the operator's code to the core SQL tool. Query rows go into the ResultSetModel that the
 * grid shows, and any exception becomes a warning. A data module must exist whenever execute()
 * runs, since it is fetched with Dm::current().
 */
#include "ui/admin/SqlToolDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Gbk.h"
#include "common/Messenger.h"
#include "core/admin/SqlTool.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/admin/ResultSetModel.h"

namespace hemu::ui {

namespace {

// Database errors carry their own message text. Any other exception falls back to what(), read as
// UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

SqlToolDialog::SqlToolDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("SQL脚本维护工具"));
    resize(820, 600);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("mmoSQL"));
    QFont mono = m_memo->font();
    mono.setFamily(QStringLiteral("monospace"));
    m_memo->setFont(mono);
    m_query = new QRadioButton(QStringLiteral("查询命令"), this);
    m_query->setObjectName(QStringLiteral("rbQuery"));
    m_update = new QRadioButton(QStringLiteral("更新命令"), this);
    m_update->setObjectName(QStringLiteral("rbUpdate"));
    // Update mode is selected when the dialog opens.
    m_update->setChecked(true);

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button becomes the dialog's default when it takes focus, so pressing Enter does not
        // click one.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* run = button(QStringLiteral("btnExec"), QStringLiteral("执行"));
    QPushButton* load = button(QStringLiteral("btnLoad"), QStringLiteral("载入SQL文件"));
    QPushButton* clear = button(QStringLiteral("btnClear"), QStringLiteral("清空命令"));
    QPushButton* quit = button(QStringLiteral("btnExit"), QStringLiteral("退出"));
    connect(run, &QPushButton::clicked, this, &SqlToolDialog::execute);
    connect(load, &QPushButton::clicked, this, &SqlToolDialog::chooseFile);
    connect(clear, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(quit, &QPushButton::clicked, this, [this] {
        // The rows are dropped before the dialog closes, so a reopened instance shows an empty
        // grid.
        m_model->clear();
        accept();
    });

    m_model = new ResultSetModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("dbgResult"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_query);
    bar->addWidget(m_update);
    bar->addStretch();
    bar->addWidget(run);
    bar->addWidget(load);
    bar->addWidget(clear);
    bar->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 2);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 3);
}

void SqlToolDialog::setQueryMode(bool query)
{
    (query ? m_query : m_update)->setChecked(true);
}

void SqlToolDialog::execute()
{
    const QString text = m_memo->toPlainText();
    // Text made only of spaces or line breaks is refused before any database call. Otherwise the
    // text is passed on untrimmed.
    if (text.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("SQL命令不能为空。"), caption::warning());
        m_memo->setFocus();
        return;
    }
    fb::Connection& connection = Dm::current().connection();
    if (m_query->isChecked()) {
        try {
            // setRows() is reached only when the query returns, so a failed query leaves the
            // previous rows in the grid.
            m_model->setRows(core::sqltool::query(connection, Dm::current().userCode, text));
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("查询失败：") + errorText(e), caption::warning());
            return;
        }
        // Columns are fitted to the new rows only after a successful query.
        m_grid->resizeColumnsToContents();
        return;
    }
    try {
        core::sqltool::update(connection, Dm::current().userCode, text);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("更新失败：") + errorText(e), caption::warning());
        return;
    }
    ShowTip(QStringLiteral("更新成功。"), caption::tip());
}

bool SqlToolDialog::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(file.errorString(), caption::error());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file be decoded again as GBK. A file that is
    // valid UTF-8 is never read as GBK.
    if (utf8.hasError())
        text = gbk::decode(bytes);
    m_memo->setPlainText(text);
    return true;
}

void SqlToolDialog::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("载入SQL文件"), AppPaths::programDir(), QStringLiteral("SQL脚本 (*.sql *.txt)"));
    // An empty path means the file dialog was cancelled, and the memo is left as it was.
    if (!path.isEmpty())
        loadFile(path);
}

} // namespace hemu::ui
