/*
 * Builds and drives the list window of dated documents: a left filter page, a master grid of bills
 * above a detail grid, a tool bar, a 更多 menu and a pop-up menu. Each button, pop-up item and
 * shortcut reaches its virtual operation through dispatch(), which finds the tool-bar button by
 * object name and runs the operation only when mayRun accepts that button. The year and month
 * lists, the date edits, the field search and the audit radios each copy m_search, change it and
 * pass it to runSearch(), which stores it and calls the virtual searchRecord(). Layout, captions
 * and rights are applied on the first show.
 */
#include "ui/framework/BaseDataManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/framework/FieldCaptions.h"
#include "data/Dm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/GridExport.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/SetColDialog.h"
#include "ui/main/Rights.h"

namespace hemu::ui {

namespace {

// Sets the application's wait cursor for its lifetime and restores it in the destructor. Copying
// is deleted so each override is undone exactly once, even when searchRecord throws.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

BaseDataManager::BaseDataManager(QWidget* parent) : QWidget(parent)
{
    // Qt deletes the window once a close is accepted, so closeEvent is the last place the grid
    // layout can be saved.
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
    // The search starts as the current month with fuzzy matching, which agrees with the 确精查询 box
    // being unchecked, since searchClicked stores like as the box's negation.
    m_search = core::ListSearch::thisMonth();
    m_search.like = true;
    setPeriod(m_search.begin, m_search.end);
    const QDate today = QDate::currentDate();
    // Row 4 is 今年 in the order buildUi adds the year items, and months sit in rows 0–11, so March
    // selects row 2. setCurrentRow emits no itemClicked, so neither call starts a search.
    m_lsbYear->setCurrentRow(4); // 今年
    m_lsbMonth->setCurrentRow(today.month() - 1);
}

BaseDataManager::~BaseDataManager() = default;

void BaseDataManager::buildUi()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    // Tool bar.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Creates a pointer-cursor push button, names it so dispatch() and button() can find it later,
    // and appends it to the tool bar in call order.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCursor(Qt::PointingHandCursor);
        bar->addWidget(b);
        return b;
    };
    // Each row names a tool-bar button and its operation. The click is routed through dispatch by
    // that name rather than calling the operation directly, so the same mayRun check applies here
    // as for the pop-up items and shortcuts.
    const struct
    {
        const char* name;
        const char* caption;
        void (BaseDataManager::*op)();
    } commands[] = {
        {"btnAdd", "新建", &BaseDataManager::addRecord},
        {"btnMod", "修改", &BaseDataManager::editRecord},
        {"btnDel", "删除", &BaseDataManager::delRecord},
        {"btnView", "查看", &BaseDataManager::viewRecord},
        {"btnRefresh", "刷新", &BaseDataManager::refreshRecord},
        {"btnExcel", "导出", &BaseDataManager::toExcel},
        {"btnPrint", "打印", &BaseDataManager::printRecord},
        {"btnSh", "审核", &BaseDataManager::auditRecord},
        {"btnNoSh", "去审", &BaseDataManager::unauditRecord},
    };
    for (const auto& c : commands) {
        QPushButton* b = button(c.name, c.caption);
        const QString name = QString::fromLatin1(c.name);
        auto op = c.op;
        connect(b, &QPushButton::clicked, this, [this, name, op] { dispatch(name, op); });
    }
    QPushButton* more = button("btnSet", "更多");
    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(QStringLiteral("MoreMenu"));
    // Opens the column-settings dialog on the master grid, with the caption table and this
    // window's object name as the layout key.
    QAction* n9 = m_moreMenu->addAction(QStringLiteral("表格列设置"));
    n9->setObjectName(QStringLiteral("N9"));
    connect(n9, &QAction::triggered, this,
            [this] { SetColDialog::showMe(this, m_master, captionTable(), true, objectName()); });
    QAction* def = m_moreMenu->addAction(QStringLiteral("恢复默认表格列宽度"));
    def->setObjectName(QStringLiteral("mmDefault"));
    connect(def, &QAction::triggered, this, [this] {
        // Widths are reset only once the master model reports that it is loaded.
        if (m_master->model()->isLoaded())
            m_master->resetWidths(objectName());
    });
    more->setMenu(m_moreMenu);
    QPushButton* close = button("btnClose", "退出");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addStretch();
    root->addLayout(bar);

    // Left page.
    auto* body = new QSplitter(Qt::Horizontal, this);
    auto* pgLeft = new QTabWidget(body);
    pgLeft->setObjectName(QStringLiteral("pgLeft"));
    auto* stLeft = new QWidget(pgLeft);
    stLeft->setObjectName(QStringLiteral("stLeft"));
    pgLeft->addTab(stLeft, QStringLiteral("查询信息"));
    auto* left = new QVBoxLayout(stLeft);
    m_lsbYear = new QListWidget(stLeft);
    m_lsbYear->setObjectName(QStringLiteral("lsbYear"));
    // This order fixes the row numbers the constructor relies on: 上一年 0, 下一年 1, 前年 2, 去年 3, 今年 4.
    m_lsbYear->addItems({QStringLiteral("上一年"), QStringLiteral("下一年"), QStringLiteral("前年"),
                         QStringLiteral("去年"), QStringLiteral("今年")});
    m_lsbMonth = new QListWidget(stLeft);
    m_lsbMonth->setObjectName(QStringLiteral("lsbMonth"));
    for (int m = 1; m <= 12; ++m)
        m_lsbMonth->addItem(QStringLiteral("%1月份").arg(m));
    // Rows 12–14 follow the twelve month rows; chooseMonth matches all of them by text, not by
    // row.
    m_lsbMonth->addItems({QStringLiteral("全年"), QStringLiteral("上半年"), QStringLiteral("下半年")});
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_lsbYear);
    lists->addWidget(m_lsbMonth);
    m_lsbYear->setFixedWidth(70);
    m_lsbMonth->setFixedWidth(80);
    m_lsbYear->setMinimumHeight(150);
    m_lsbMonth->setMinimumHeight(150);
    left->addLayout(lists, 1);
    m_dt1 = new QDateEdit(stLeft);
    m_dt1->setObjectName(QStringLiteral("dt1"));
    m_dt2 = new QDateEdit(stLeft);
    m_dt2->setObjectName(QStringLiteral("dt2"));
    for (QDateEdit* d : {m_dt1, m_dt2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    left->addWidget(new QLabel(QStringLiteral("开始日期"), stLeft));
    left->addWidget(m_dt1);
    left->addWidget(new QLabel(QStringLiteral("结束日期"), stLeft));
    left->addWidget(m_dt2);
    left->addWidget(new QLabel(QStringLiteral("查询字段"), stLeft));
    m_cbbField = new QComboBox(stLeft);
    m_cbbField->setObjectName(QStringLiteral("cbbField"));
    m_cbbField->setEditable(false);
    left->addWidget(m_cbbField);
    left->addWidget(new QLabel(QStringLiteral("查询内容"), stLeft));
    m_edtKey = new QLineEdit(stLeft);
    m_edtKey->setObjectName(QStringLiteral("edtKey"));
    left->addWidget(m_edtKey);
    // Checked means exact matching, because searchClicked stores like as the negation of this box.
    m_cbxLike = new QCheckBox(QStringLiteral("确精查询"), stLeft);
    m_cbxLike->setObjectName(QStringLiteral("cbxLike"));
    left->addWidget(m_cbxLike);
    auto* btnSearch = new QPushButton(QStringLiteral("查询(&S)"), stLeft);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    left->addWidget(btnSearch);
    // Subclasses add more radio buttons here through addOptionButton. Sharing this parent makes
    // them mutually exclusive with the three audit filters.
    m_options = new QGroupBox(QStringLiteral("选项"), stLeft);
    m_options->setObjectName(QStringLiteral("gbOptions"));
    m_optionsLayout = new QVBoxLayout(m_options);
    left->addWidget(m_options);
    left->addStretch();
    QRadioButton* shed = addOptionButton(QStringLiteral("btnShed"), QStringLiteral("已审核单据"));
    QRadioButton* notSh = addOptionButton(QStringLiteral("btnNotSh"), QStringLiteral("未审核单据"));
    QRadioButton* all = addOptionButton(QStringLiteral("btnAll"), QStringLiteral("全部单据"));
    // All bills is the initial audit choice. Clicking any radio runs a new search at once, with
    // the settled filter reset to Any.
    all->setChecked(true);
    connect(shed, &QRadioButton::clicked, this, [this] { stateChosen(core::AuditFilter::Audited); });
    connect(notSh, &QRadioButton::clicked, this, [this] { stateChosen(core::AuditFilter::Unaudited); });
    connect(all, &QRadioButton::clicked, this, [this] { stateChosen(core::AuditFilter::All); });
    connect(btnSearch, &QPushButton::clicked, this, &BaseDataManager::searchClicked);
    connect(m_lsbYear, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { chooseYear(it->text()); });
    connect(m_lsbMonth, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { chooseMonth(it->text()); });
    pgLeft->setMaximumWidth(200);

    // Master and detail grids.
    auto* grids = new QSplitter(Qt::Vertical, body);
    m_master = new DataGrid(grids);
    m_master->setObjectName(QStringLiteral("DBGridMain"));
    m_master->setFooterVisible(true);
    m_master->view()->verticalHeader();
    m_detail = new DataGrid(grids);
    m_detail->setObjectName(QStringLiteral("DBGridDetail"));
    m_detail->setFooterVisible(true);
    grids->addWidget(m_master);
    grids->addWidget(m_detail);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 2);
    body->addWidget(pgLeft);
    body->addWidget(grids);
    body->setStretchFactor(1, 1);
    root->addWidget(body, 1);
    // When Dm has no current instance, both grids fall back to size 9.
    const int fontSize = Dm::hasCurrent() ? Dm::current().settings().FontSize : 9;
    m_master->setFontSize(fontSize);
    m_detail->setFontSize(fontSize);
    // Rows whose ISSH value is false are coloured red; audited rows get an empty QColor.
    m_master->model()->setRowColor([](const RowsModel& m, int row) {
        return m.value(row, QStringLiteral("ISSH")).toBool() ? QColor() : QColor(Qt::red);
    });
    // The detail grid reloads on a click in the master view. Activating a row runs the view
    // command through the same button check the tool bar uses.
    connect(m_master->view(), &QAbstractItemView::clicked, this, [this] { loadDetail(); });
    connect(m_master, &DataGrid::rowActivated, this,
            [this](int) { dispatch(QStringLiteral("btnView"), &BaseDataManager::viewRecord); });

    // Pop-up menu of the master grid.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmMain"));
    // A row with a null name is a separator. Each item carries the tool-bar button whose
    // availability it shares.
    const struct
    {
        const char* name;
        const char* caption;
        const char* shortcut;
        const char* buttonName;
        void (BaseDataManager::*op)();
    } items[] = {
        {"N1", "新增单据", "Ctrl+A", "btnAdd", &BaseDataManager::addRecord},
        {"N2", "修改单据", "Ctrl+M", "btnMod", &BaseDataManager::editRecord},
        {"N3", "删除单据", "Ctrl+D", "btnDel", &BaseDataManager::delRecord},
        {"N4", "查看单据", "", "btnView", &BaseDataManager::viewRecord},
        {"N5", "刷新单据", "", "btnRefresh", &BaseDataManager::refreshRecord},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {"N7", "导出EXCEL文件", "", "btnExcel", &BaseDataManager::toExcel},
        {"N8", "打印报表", "", "btnPrint", &BaseDataManager::printRecord},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
        {"N15", "审核当前单据", "Ctrl+S", "btnSh", &BaseDataManager::auditRecord},
        {"N16", "去审当前单据", "Ctrl+O", "btnNoSh", &BaseDataManager::unauditRecord},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& i : items) {
        if (!i.name) {
            m_popup->addSeparator();
            continue;
        }
        QAction* a = m_popup->addAction(QString::fromUtf8(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        // An empty shortcut string skips the key binding. A bound shortcut is also added to this
        // window with WidgetWithChildrenShortcut context, so it fires while focus is anywhere
        // inside the window, not only while the menu is open.
        if (*i.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(i.shortcut)));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        const QString buttonName = QString::fromLatin1(i.buttonName);
        auto op = i.op;
        connect(a, &QAction::triggered, this, [this, buttonName, op] { dispatch(buttonName, op); });
    }
    QAction* n18 = m_popup->addAction(QStringLiteral("关闭当前窗口"));
    n18->setObjectName(QStringLiteral("N18"));
    connect(n18, &QAction::triggered, this, &QWidget::close);
    m_master->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_master->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popup->popup(m_master->view()->viewport()->mapToGlobal(at)); });
}

// Returns the first child push button with this object name, or nullptr when there is none.
QPushButton* BaseDataManager::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QAction* BaseDataManager::menuAction(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// The button is looked up at call time. If it is missing or mayRun rejects it, the command does
// nothing.
void BaseDataManager::dispatch(const QString& buttonName, void (BaseDataManager::*op)())
{
    QPushButton* b = button(buttonName);
    if (!b || !mayRun(b))
        return;
    (this->*op)();
}

QRadioButton* BaseDataManager::addOptionButton(const QString& objectName, const QString& caption)
{
    auto* r = new QRadioButton(caption, m_options);
    r->setObjectName(objectName);
    m_optionsLayout->addWidget(r);
    return r;
}

void BaseDataManager::addSearchField(const QString& column, const QString& caption)
{
    m_cbbField->addItem(caption, column);
}

bool BaseDataManager::hasCurrentRow() const
{
    return m_master->hasCurrentRow();
}

QVariant BaseDataManager::currentValue(const QString& field) const
{
    return m_master->currentValue(field);
}

// Keeps m_search and the two date edits in step; it starts no search.
void BaseDataManager::setPeriod(const QDate& begin, const QDate& end)
{
    m_search.begin = begin;
    m_search.end = end;
    m_dt1->setDate(begin);
    m_dt2->setDate(end);
}

// The wait cursor and the progress window last until searchRecord returns. m_search already holds
// the new state while the subclass searches.
void BaseDataManager::runSearch(const core::ListSearch& search)
{
    m_search = search;
    WaitCursor wait;
    ProgressScope progress(QStringLiteral("正在载入数据..."));
    searchRecord(m_search);
}

void BaseDataManager::refreshRecord()
{
    // Goes back to the current month and keeps only the settled filter of the previous search;
    // every other criterion takes its thisMonth() value.
    core::ListSearch s = core::ListSearch::thisMonth();
    s.settled = m_search.settled;
    runSearch(s);
}

// 去年 and 前年 count back from the system year. 上一年 and 下一年 instead step from the year of the current
// begin date, so with a begin date in year Y, 上一年 gives Y-1 and a second click gives Y-2. Any
// other text leaves the search unchanged.
void BaseDataManager::chooseYear(const QString& item)
{
    const int thisYear = QDate::currentDate().year();
    int year = thisYear;
    if (item == QStringLiteral("去年"))
        year = thisYear - 1;
    else if (item == QStringLiteral("前年"))
        year = thisYear - 2;
    else if (item == QStringLiteral("上一年"))
        year = m_search.begin.year() - 1;
    else if (item == QStringLiteral("下一年"))
        year = m_search.begin.year() + 1;
    else if (item != QStringLiteral("今年"))
        return;
    // The copy is taken before setPeriod rewrites m_search's dates, so its begin and end are then
    // copied back from m_search to hold the new full-year period. The other criteria stay as they
    // were.
    core::ListSearch s = m_search;
    setPeriod(QDate(year, 1, 1), QDate(year, 12, 31));
    s.begin = m_search.begin;
    s.end = m_search.end;
    runSearch(s);
}

void BaseDataManager::chooseMonth(const QString& item)
{
    // Months are taken within the year of the current begin date, so choosing a year and then a
    // month combines the two.
    const int year = m_search.begin.year();
    QDate begin;
    QDate end;
    if (item == QStringLiteral("全年")) {
        begin = QDate(year, 1, 1);
        end = QDate(year, 12, 31);
    } else if (item == QStringLiteral("上半年")) {
        begin = QDate(year, 1, 1);
        end = QDate(year, 6, 30);
    } else if (item == QStringLiteral("下半年")) {
        begin = QDate(year, 7, 1);
        end = QDate(year, 12, 31);
    } else {
        bool ok = false;
        // 3月份 becomes 3 once the suffix is removed, giving the 1st of March through
        // LastDayOfMonth. Text that does not parse to a number from 1 to 12 is ignored.
        const int month = QString(item).remove(QStringLiteral("月份")).toInt(&ok);
        if (!ok || month < 1 || month > 12)
            return;
        begin = QDate(year, month, 1);
        end = LastDayOfMonth(begin);
    }
    core::ListSearch s = m_search;
    setPeriod(begin, end);
    s.begin = begin;
    s.end = end;
    runSearch(s);
}

void BaseDataManager::searchClicked()
{
    core::ListSearch s = m_search;
    s.begin = m_dt1->date();
    s.end = m_dt2->date();
    // With no field selected, the previous field is kept. The key is trimmed, so a blank entry
    // becomes an empty value.
    if (m_cbbField->currentIndex() >= 0)
        s.field = m_cbbField->currentData().toString().trimmed();
    s.value = m_edtKey->text().trimmed();
    s.like = !m_cbxLike->isChecked();
    runSearch(s);
}

void BaseDataManager::stateChosen(core::AuditFilter state)
{
    core::ListSearch s = m_search;
    s.state = state;
    // Choosing an audit state also clears any settled restriction set earlier.
    s.settled = core::SettledFilter::Any;
    runSearch(s);
}

void BaseDataManager::toExcel()
{
    // The export is named after the trimmed window title.
    exportGridToExcel(this, m_master, windowTitle().trimmed());
}

void BaseDataManager::finishShow()
{
    // Without a saved layout the loaded rows decide the widths.
    if (QFile::exists(DataGrid::layoutPath(objectName())))
        m_master->restoreLayout(objectName());
    else
        m_master->fitColumns();
    // Captions the user gave the columns: the bill columns under the list's own flag, the
    // goods columns of the lines as the goods list names them.
    if (!captionTable().isEmpty())
        m_master->applyCaptions(captionTable(), core::fieldFlagForWindow(objectName()));
    m_detail->applyCaptions(QStringLiteral("ZLSPINFO"));
    // Rights are applied only when the subclass names a menu key; an empty menuName leaves every
    // control as built.
    if (!menuName().isEmpty())
        applyRights(this, menuName());
}

void BaseDataManager::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent runs on every show, but layout, captions, rights and the first detail load happen
    // only the first time.
    if (m_shown)
        return;
    m_shown = true;
    finishShow();
    loadDetail();
}

void BaseDataManager::closeEvent(QCloseEvent* event)
{
    // Saves the master layout under the object name before the base handler runs. Once the close
    // is accepted, WA_DeleteOnClose destroys the window.
    m_master->saveLayout(objectName());
    QWidget::closeEvent(event);
}

} // namespace hemu::ui
