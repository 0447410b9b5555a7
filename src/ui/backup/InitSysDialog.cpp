/*
 * Builds the data-clearing dialog: four radio choices, each of which writes its preset check marks
 * into a per-table list hidden under 高级选项, and buttons to start, to show the list and to close.
 * Starting hands the check marks and the chosen mode to DataClearing, whose progress callback
 * writes each table's status and pumps events. While a run is in progress every button is disabled
 * and closing is refused, so the dialog can neither start a second run nor go away beneath the
 * first.
 */
#include "ui/backup/InitSysDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hemu::ui {

using backup::ClearChoice;
using backup::DataClearing;

namespace {

// Columns of the table list; ColumnCount sizes the table, so it stays last.
enum Column
{
    CheckColumn,
    DescriptionColumn,
    StatusColumn,
    ColumnCount
};

QLabel* explanation(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    label->setIndent(20);
    return label;
}

} // namespace

InitSysDialog::InitSysDialog(Dm& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmInitSys"));
    setWindowTitle(QStringLiteral("系统初始化"));
    resize(470, kCompactHeight);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* choices = new QVBoxLayout;
    // Each row gives a radio button its object name, caption and clearing mode, plus an optional
    // red note shown beneath it; rows with a null note get no label.
    const struct
    {
        const char* name;
        const char* text;
        ClearChoice choice;
        const char* note;
    } rows[] = {
        {"rbAll", "全选", ClearChoice::SelectAll, nullptr},
        {"rbNone", "全不选", ClearChoice::SelectNone, nullptr},
        {"rbBusiness", "清空业务数据，保留基础资料", ClearChoice::Business,
         "说明：此项操作会清空销售送货单、收款单等，只保留基础资料信息"},
        {"rbAllData", "清空系统所有数据", ClearChoice::Everything,
         "说明：此项操作将清空所有系统数据，操作前请谨慎"},
    };
    for (const auto& r : rows) {
        auto* radio = new QRadioButton(QString::fromUtf8(r.text), this);
        radio->setObjectName(QString::fromLatin1(r.name));
        // Copied out so the lambda holds the value itself, since the rows array is gone once the
        // constructor returns.
        const ClearChoice choice = r.choice;
        connect(radio, &QRadioButton::clicked, this, [this, choice] { choose(choice); });
        choices->addWidget(radio);
        if (r.note)
            choices->addWidget(explanation(QString::fromUtf8(r.note), this));
        // Kept so that choose() can check the matching radio when a choice is made from code.
        m_choices.emplace_back(radio, r.choice);
    }
    top->addLayout(choices, 1);

    auto* buttons = new QVBoxLayout;
    auto* start = new QPushButton(QStringLiteral("开始清除(&Y)"), this);
    start->setObjectName(QStringLiteral("btnClear"));
    connect(start, &QPushButton::clicked, this, &InitSysDialog::startClearing);
    m_more = new QPushButton(QStringLiteral("高级选项>>"), this);
    m_more->setObjectName(QStringLiteral("btnMore"));
    connect(m_more, &QPushButton::clicked, this, &InitSysDialog::toggleAdvanced);
    // The way out: 关闭 (and Escape, as in every dialog) closes without clearing anything.
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // No button is the default one: Enter must never start an irreversible clearing.
    for (QPushButton* b : {start, m_more, close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addWidget(start);
    buttons->addWidget(m_more);
    buttons->addWidget(close);
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);

    const auto& tables = DataClearing::tables();
    // One row per entry of DataClearing::tables(), in that order, so the vector from checks()
    // lines up with the list the clearing runs over.
    m_table = new QTableWidget(int(tables.size()), ColumnCount, this);
    m_table->setObjectName(QStringLiteral("lvTables"));
    m_table->setHorizontalHeaderLabels({QString(), QStringLiteral("表名描述"), QStringLiteral("状态")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < int(tables.size()); ++i) {
        auto* check = new QTableWidgetItem;
        // Enabled and checkable only: the box toggles, but the cell takes no selection or editing.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        // The tooltip shows the table's own name behind its description.
        check->setToolTip(tables[size_t(i)].table);
        m_table->setItem(i, CheckColumn, check);
        m_table->setItem(i, DescriptionColumn, new QTableWidgetItem(tables[size_t(i)].description));
        m_table->setItem(i, StatusColumn, new QTableWidgetItem);
    }
    m_table->setColumnWidth(CheckColumn, 30);
    m_table->setColumnWidth(DescriptionColumn, 260);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The list starts hidden at the compact height; toggleAdvanced switches visibility and height
    // together.
    m_table->hide();
    layout->addWidget(m_table, 1);
    setFixedHeight(kCompactHeight);
}

std::vector<bool> InitSysDialog::checks() const
{
    std::vector<bool> out;
    for (int i = 0; i < m_table->rowCount(); ++i)
        out.push_back(m_table->item(i, CheckColumn)->checkState() == Qt::Checked);
    return out;
}

void InitSysDialog::setChecks(const std::vector<bool>& checks)
{
    // A shorter vector leaves the remaining rows as they are; a longer one is cut at the row
    // count.
    for (int i = 0; i < m_table->rowCount() && size_t(i) < checks.size(); ++i)
        m_table->item(i, CheckColumn)->setCheckState(checks[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}

QStringList InitSysDialog::statuses() const
{
    QStringList out;
    for (int i = 0; i < m_table->rowCount(); ++i)
        out << m_table->item(i, StatusColumn)->text();
    return out;
}

void InitSysDialog::choose(ClearChoice choice)
{
    m_choice = choice;
    // Marks that a choice was made; startClearing passes the mode on only then.
    m_chosen = true;
    for (auto& [radio, c] : m_choices)
        if (c == choice && !radio->isChecked())
            radio->setChecked(true);
    // The preset overwrites any marks set by hand in the list.
    setChecks(DataClearing::checksFor(choice));
}

void InitSysDialog::toggleAdvanced()
{
    m_expanded = !m_expanded;
    m_table->setVisible(m_expanded);
    // The height switches between 198 and 603 pixels and stays fixed either way, so the window
    // cannot be resized vertically.
    setFixedHeight(m_expanded ? kFullHeight : kCompactHeight);
}

void InitSysDialog::startClearing()
{
    // The list repaints between tables, which also delivers clicks: a second 开始清除 then
    // would start another run inside this one, so the commands wait until this run is over.
    if (m_running)
        return;
    m_running = true;
    // Every button child, radios included, is disabled; the guard re-enables exactly this list on
    // any exit from the function, an exception from run included.
    const QList<QAbstractButton*> commands = findChildren<QAbstractButton*>();
    for (QAbstractButton* b : commands)
        b->setEnabled(false);
    const auto restore = qScopeGuard([this, commands] {
        for (QAbstractButton* b : commands)
            b->setEnabled(true);
        m_running = false;
    });
    DataClearing clearing(m_dm);
    // The balance resets belong to the business choice only; without a choice made, none.
    const ClearChoice choice = m_chosen ? m_choice : ClearChoice::SelectNone;
    // For each table the callback writes its status, scrolls the row into view and lets the event
    // loop paint it before the next table.
    clearing.run(checks(), choice, [this](int row, const QString& status) {
        m_table->item(row, StatusColumn)->setText(status);
        m_table->scrollToItem(m_table->item(row, StatusColumn));
        QApplication::processEvents();
    });
}

void InitSysDialog::reject()
{
    // Closing is refused while a run is in progress: the click or key is dropped, and the dialog
    // stays until the run ends.
    if (!m_running)
        QDialog::reject();
}

} // namespace hemu::ui
