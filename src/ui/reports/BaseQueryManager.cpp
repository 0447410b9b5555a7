/*
 * A report page base made of a toolbar, a DataGrid and, on request, a left panel with two dates
 * and a 生成报表 button. 查看, 导出 and 打印 go through viewClicked, exportClicked and printClicked. These
 * warn when the grid has no loaded rows and otherwise call the virtual viewRecord, exportRecord
 * and printRecord. 刷新 and 生成报表 end in refreshRecord. Closing saves the grid layout under the
 * widget's objectName and then clears the model.
 */
#include "ui/reports/BaseQueryManager.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/framework/GridExport.h"
#include "ui/framework/PageChrome.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/SetColDialog.h"
#include "ui/main/Rights.h"

namespace hemu::ui {

BaseQueryManager::BaseQueryManager(bool leftPage, QWidget* parent) : QWidget(parent)
{
    // The page deletes itself when closed, so closeEvent is where its layout gets saved.
    setAttribute(Qt::WA_DeleteOnClose);
    // These object names are what button() looks up later.
    static constexpr ToolButtonSpec buttons[] = {{"btnView", "      查看      "},
                                                 {"btnRefresh", "      刷新      "},
                                                 {"btnExcel", "导出"},
                                                 {"btnPrint", "打印"},
                                                 {"btnSet", "更多"},
                                                 {"btnClose", "退出"}};
    m_toolbar = makeToolbar(this, buttons);

    m_grid = new DataGrid(this);
    m_top = new QVBoxLayout;
    m_top->setContentsMargins(0, 0, 0, 0);
    m_body = new QHBoxLayout;

    // Without the left page, m_left, m_leftArea and both date edits stay null; hasLeftPage reports
    // this, and beginDate, endDate and leftArea then return null.
    if (leftPage) {
        auto* box = new QGroupBox(QStringLiteral("查询信息"), this);
        box->setObjectName(QStringLiteral("pnlLeft"));
        box->setFixedWidth(230);
        auto* v = new QVBoxLayout(box);
        auto* form = new QFormLayout;
        m_dDate1 = new QDateEdit(box);
        m_dDate1->setObjectName(QStringLiteral("dDate1"));
        m_dDate2 = new QDateEdit(box);
        m_dDate2->setObjectName(QStringLiteral("dDate2"));
        for (QDateEdit* d : {m_dDate1, m_dDate2}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            // Both dates default to today, so a first run covers a single day.
            d->setDate(QDate::currentDate());
        }
        form->addRow(QStringLiteral("开始日期 "), m_dDate1);
        form->addRow(QStringLiteral("结束日期 "), m_dDate2);
        v->addLayout(form);
        m_leftArea = new QVBoxLayout;
        v->addLayout(m_leftArea);
        auto* count = new QPushButton(QStringLiteral("生成报表"), box);
        count->setObjectName(QStringLiteral("btnCount"));
        count->setAutoDefault(false);
        v->addWidget(count);
        v->addStretch();
        // The group box sits in a scroll area 20 pixels wider than itself, so a long list of
        // filters scrolls instead of squeezing the grid.
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(box);
        scroll->setWidgetResizable(true);
        scroll->setFixedWidth(250);
        scroll->setFrameShape(QFrame::NoFrame);
        m_left = scroll;
        m_body->addWidget(scroll);
        // Goes through the virtual countClicked, which by default runs refreshRecord.
        connect(count, &QPushButton::clicked, this, [this] { countClicked(); });
    }
    m_body->addWidget(m_grid, 1);

    stackPageLayout(this, m_toolbar, m_top, m_body);

    connect(button(QStringLiteral("btnView")), &QPushButton::clicked, this, &BaseQueryManager::viewClicked);
    // 刷新 calls refreshRecord directly, with no empty-grid check.
    connect(button(QStringLiteral("btnRefresh")), &QPushButton::clicked, this, [this] { refreshRecord(); });
    connect(button(QStringLiteral("btnExcel")), &QPushButton::clicked, this,
            &BaseQueryManager::exportClicked);
    connect(button(QStringLiteral("btnPrint")), &QPushButton::clicked, this, &BaseQueryManager::printClicked);
    connect(button(QStringLiteral("btnClose")), &QPushButton::clicked, this, &QWidget::close);

    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(QStringLiteral("MoreMenu"));
    m_moreMenu->addAction(QStringLiteral("表格列设置"), this, [this] {
        // The column dialog and the width reset both key the saved layout by objectName, the same
        // key closeEvent saves under.
        SetColDialog::showMe(this, m_grid, QString(), m_renamable, objectName());
    });
    m_moreMenu->addAction(QStringLiteral("恢复默认表格列宽度"), this,
                          [this] { m_grid->resetWidths(objectName()); });
    popupBelowButton(this, QStringLiteral("btnSet"), m_moreMenu);
    // Activating a row acts as 查看 only when mayRun allows the 查看 button.
    connect(m_grid, &DataGrid::rowActivated, this, [this] {
        if (mayRun(button(QStringLiteral("btnView"))))
            viewClicked();
    });
    installFormBehaviour(this);
}

BaseQueryManager::~BaseQueryManager() = default;

QPushButton* BaseQueryManager::addToolButton(const QString& objectName, const QString& caption)
{
    QPushButton* b = makeToolButton(this, objectName, caption);
    // Inserted just before 更多, so added buttons land after 打印 and 更多 and 退出 stay at the end.
    m_toolbar->insertWidget(m_toolbar->indexOf(button(QStringLiteral("btnSet"))), b);
    return b;
}

QPushButton* BaseQueryManager::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

bool BaseQueryManager::hasRows() const
{
    // A model that was never loaded, or one loaded with zero rows, both count as empty.
    return m_grid->model()->isLoaded() && m_grid->model()->rowCount() > 0;
}

void BaseQueryManager::viewClicked()
{
    if (!hasRows()) {
        ShowWarning(emptyViewText());
        return;
    }
    viewRecord();
}

void BaseQueryManager::exportClicked()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可导出。"));
        return;
    }
    exportRecord();
}

void BaseQueryManager::printClicked()
{
    if (!hasRows()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    printRecord();
}

void BaseQueryManager::exportRecord()
{
    // The trimmed window title names the export.
    exportGridToExcel(this, m_grid, windowTitle().trimmed());
}

void BaseQueryManager::closeEvent(QCloseEvent* event)
{
    // Any exception from saving the layout is swallowed so the page still closes.
    try {
        m_grid->saveLayout(objectName());
    } catch (...) {
        // A layout that cannot be written must not keep the page open.
    }
    // The model is cleared only after the layout has been saved.
    m_grid->model()->clear();
    QWidget::closeEvent(event);
}

} // namespace hemu::ui
