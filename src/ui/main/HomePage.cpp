/*
 * Builds the home page as a tab widget of seven pages: a quick-start page, then one page per
 * business area holding picture buttons, pop-up menu buttons and, on three pages, a side list of
 * report links. Every button, pop-up entry and link carries a main-menu item name and ends in
 * go(). go() asks the main window for that menu action, shows a rights message when the action is
 * disabled, and otherwise has the main window perform the item. The tab shown first comes from the
 * current data settings, and close requests are ignored.
 */
#include "ui/main/HomePage.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "ui/main/HomeIcons.h"
#include "ui/main/MainWindow.h"

namespace hemu::ui {

namespace {

// Buttons per grid row in buttonTab; the stretch goes to the column just after the last one,
// column 6 here.
constexpr int kColumns = 6;
// Pixel height of each quick-link row in makeLinks.
constexpr int kLinkRowHeight = 30;
// Names of the dynamic properties makeButton sets on each button, holding its menu item name and
// its starred flag, so both can be read from the widget itself apart from the copies the click
// lambda keeps.
const char* const kMenuProperty = "hemuMenu";
const char* const kStarProperty = "hemuStarred";

// Turns a UTF-16 literal into a QString; null gives an empty string, which is what makeButton
// receives for a pop-up button's missing menu name.
QString str(const char16_t* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// One style sheet for every picture button: no border, red text on hover, and no menu arrow, so
// pop-up buttons look the same as plain ones.
QString buttonStyle()
{
    return QStringLiteral("QToolButton { border: none; padding: 6px; color: #333; font-size: 13px; }"
                          "QToolButton:hover { color: red; }"
                          "QToolButton::menu-indicator { image: none; }");
}

} // namespace

// Tabs are added in a fixed order, and the stored default tab is an index into it: 0 quick start,
// 1 basic data, 2 sales, 3 purchase, 4 warehouse, 5 finance, 6 system.
HomePage::HomePage(MainWindow* frame) : QWidget(nullptr), m_frame(frame)
{
    setObjectName(QStringLiteral("frmUI"));
    setWindowTitle(QStringLiteral("软件首页"));
    setAutoFillBackground(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcUI"));
    m_tabs->setDocumentMode(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(m_tabs);

    using G = HomeGlyph;
    m_tabs->addTab(quickStartTab(), QStringLiteral("快速入门"));

    // Each Button literal is caption, menu item name, glyph and starred; starred only picks which
    // wording rightsMessage uses when the item is refused.
    m_tabs->addTab(
        buttonTab(QStringLiteral("tabBasic"),
                  {makeButton({u"商品管理", u"mmSpInfo", G::Goods, false}, HomeArea::Basic),
                   makeButton({u"客户供应商", u"mmCustom", G::Partners, false}, HomeArea::Basic),
                   makeButton({u"职员资料", u"mmEmp", G::Person, false}, HomeArea::Basic),
                   makeButton({u"仓库设置", u"mmCkInfo", G::Warehouse, true}, HomeArea::Basic),
                   makePopupButton(u"类型设置", G::TypeList, HomeArea::Basic,
                                   {{u"商品颜色设置", u"mmColor", false},
                                    {u"品牌名称设置", u"mmPinPai", false},
                                    {u"计量单位设置", u"mmDW", false},
                                    {u"规格型号设置", u"mmSpKG", false},
                                    {u"结算方式设置", u"mmMoneyType", false},
                                    {u"送货方式设置", u"mmShType", false},
                                    {u"出库类型设置", u"mmOutType", false},
                                    {u"入库类型设置", u"mmInType", false}}),
                   makeButton({u"结算帐户", u"mmZlBank", G::Account, true}, HomeArea::Basic),
                   makeButton({u"销售价格设置", u"mmCustomPrice", G::PriceTag, true}, HomeArea::Basic)}),
        QStringLiteral("基础信息"));

    // The sales, purchase and warehouse tabs also get a quick-link list on the right; links carry
    // no starred flag, so a refused link always shows the unstarred wording.
    m_tabs->addTab(
        buttonTab(QStringLiteral("tabSale"),
                  {makeButton({u"销售送货单", u"mmSXCH", G::BillOut, false}, HomeArea::Sales),
                   makeButton({u"销售退货单", u"mmSXTH", G::BillIn, false}, HomeArea::Sales),
                   makeButton({u"客户订单", u"mmSXCHD", G::Order, true}, HomeArea::Sales),
                   makeButton({u"订单明细表", u"mmSXCHDDetail", G::Report, true}, HomeArea::Sales),
                   makeButton({u"销售明细表", u"mmSXCHDetail", G::Report, false}, HomeArea::Sales),
                   makeButton({u"销退明细表", u"mmSXTHDetail", G::Report, false}, HomeArea::Sales),
                   makeButton({u"查看库存", u"mmViewStock", G::Stock, false}, HomeArea::Sales),
                   makePopupButton(u"查询统计", G::Chart, HomeArea::Sales,
                                   {{u"客户应收款统计", u"mmYs", false},
                                    {u"销售送货退货统计", u"mmXSCount", false},
                                    {u"客户订货单统计", u"mmSXCHDCount", true},
                                    {u"销售送货商品利润明细", u"mmSpLR", false},
                                    {u"整张销售送货单利润统计", u"mmBillLR", false},
                                    {u"每日商品销售送货统计", u"mmDaySaleReport", false},
                                    {u"每月商品销售送货统计", u"mmMonthSaleReport", false},
                                    {u"年终商品销售送货统计", u"mmYearSaleReport", false},
                                    {u"按客户统计销售送货", u"mmkhsum", false},
                                    {u"按经手人统计销售送货", u"mmEmpSum", false}})},
                  makeLinks(QStringLiteral("lstSale"), {{u"销售送货明细报表", u"mmSXCHDetail"},
                                                        {u"销售退货明细报表", u"mmSXTHDetail"},
                                                        {u"销售送货退货统计表", u"mmXSCount"},
                                                        {u"客户应收款统计表", u"mmYs"},
                                                        {u"商品利润明细报表", u"mmSpLR"},
                                                        {u"整张送货单利润表", u"mmBillLR"},
                                                        {u"每日商品销售统计", u"mmDaySaleReport"},
                                                        {u"每月商品销售统计", u"mmMonthSaleReport"},
                                                        {u"年终商品销售统计", u"mmYearSaleReport"},
                                                        {u"按客户统计销售报表", u"mmkhsum"},
                                                        {u"按经手人统计销售报表", u"mmEmpSum"},
                                                        {u"客户订单明细报表", u"mmSXCHDDetail"},
                                                        {u"客户订货统计报表", u"mmSXCHDCount"}})),
        QStringLiteral("销售管理"));

    m_tabs->addTab(
        buttonTab(QStringLiteral("tabPurchase"),
                  {makeButton({u"采购进货单", u"mmCKJH", G::BillIn, false}, HomeArea::Purchase),
                   makeButton({u"采购退货单", u"mmCKTH", G::BillOut, false}, HomeArea::Purchase),
                   makeButton({u"采购订单", u"mmCKJHD", G::Order, true}, HomeArea::Purchase),
                   makeButton({u"采购订单明细", u"mmCKJHDDetail", G::Report, true}, HomeArea::Purchase),
                   makeButton({u"进货明细表", u"mmCKJHDetail", G::Report, false}, HomeArea::Purchase),
                   makeButton({u"退货明细表", u"mmCKTHDetail", G::Report, false}, HomeArea::Purchase),
                   makeButton({u"查看库存", u"mmViewStock", G::Stock, false}, HomeArea::Purchase),
                   makePopupButton(u"查询统计", G::Chart, HomeArea::Purchase,
                                   {{u"供应商应付款统计", u"mmYf", false},
                                    {u"采购进货退货统计", u"mmCKCount", false},
                                    {u"采购订货单统计", u"mmCKJHDCount", true}})},
                  makeLinks(QStringLiteral("lstPurchase"), {{u"采购进货明细报表", u"mmCKJHDetail"},
                                                            {u"采购退货明细报表", u"mmCKTHDetail"},
                                                            {u"采购进货退货统计报表", u"mmCKCount"},
                                                            {u"供应商应付款统计报表", u"mmYf"},
                                                            {u"采购订单明细报表", u"mmCKJHDDetail"},
                                                            {u"采购订单统计报表", u"mmCKJHDCount"}})),
        QStringLiteral("采购管理"));

    // The two null entries in this pop-up become separators, splitting it into overview tables,
    // per-bill detail tables and totals.
    m_tabs->addTab(
        buttonTab(QStringLiteral("tabStock"),
                  {makeButton({u"其它入库单", u"mmSPRK", G::BillIn, false}, HomeArea::Warehouse),
                   makeButton({u"其它出库单", u"mmSPCK", G::BillOut, false}, HomeArea::Warehouse),
                   makeButton({u"领用出库单", u"mmLRCH", G::BillOut, false}, HomeArea::Warehouse),
                   makeButton({u"领用退回单", u"mmLRTH", G::BillIn, false}, HomeArea::Warehouse),
                   makeButton({u"生产入库单", u"mmSCRK", G::Goods, false}, HomeArea::Warehouse),
                   makeButton({u"仓库盘点单", u"mmCKPD", G::Stocktake, false}, HomeArea::Warehouse),
                   makeButton({u"仓库调货单", u"mmCKDB", G::Transfer, false}, HomeArea::Warehouse),
                   makePopupButton(u"查询统计", G::Chart, HomeArea::Warehouse,
                                   {{u"查看商品库存表", u"mmViewStock", false},
                                    {u"商品出入明细表", u"mmJXCDetail", false},
                                    {u"商品进出存汇总表", u"mmJXCSUM", false},
                                    {u"部门出入明细表", u"mmInOutDetailByDept", false},
                                    {u"往来单位出入明细表", u"mmInOutDetailByUnit", false},
                                    {nullptr, nullptr, false},
                                    {u"其它出库单明细表", u"mmSPCKDetail", false},
                                    {u"其它入库单明细表", u"mmSPRKDetail", false},
                                    {u"领用出库单明细表", u"mmLRCHDetail", false},
                                    {u"领用退回单明细表", u"mmLRTHDetail", false},
                                    {u"生产入库单明细表", u"mmSCRKDetail", false},
                                    {u"仓库盘点明细表", u"mmKCPDDetail", false},
                                    {u"仓库调货明细表", u"mmCKDBDetail", false},
                                    {nullptr, nullptr, false},
                                    {u"其它出库入库统计表", u"mmOtherCount", false},
                                    {u"领用出库退回统计表", u"mmLRCount", false},
                                    {u"生产入库统计表", u"mmSCCount", false}})},
                  makeLinks(QStringLiteral("lstStock"), {{u"其它入库单明细表", u"mmSPRKDetail"},
                                                         {u"其它出库单明细表", u"mmSPCKDetail"},
                                                         {u"领用出库单明细表", u"mmLRCHDetail"},
                                                         {u"领用退回单明细表", u"mmLRTHDetail"},
                                                         {u"生产入库单明细表", u"mmSCRKDetail"},
                                                         {u"库存盘点单明细表", u"mmKCPDDetail"},
                                                         {u"仓库调货单明细表", u"mmCKDBDetail"},
                                                         {u"其它出库入库统计表", u"mmOtherCount"},
                                                         {u"领用出库退回统计表", u"mmLRCount"},
                                                         {u"生产入库统计表", u"mmSCCount"},
                                                         {u"库存出入库明细表", u"mmJXCDetail"},
                                                         {u"库存进出存汇总表", u"mmJXCSUM"},
                                                         {u"部门出入库明细表", u"mmInOutDetailByDept"},
                                                         {u"往来单位出入明细表", u"mmInOutDetailByUnit"},
                                                         {u"查看商品库存表", u"mmViewStock"}})),
        QStringLiteral("仓库管理"));

    // Finance has no pop-up and no link list, and every one of its buttons is starred.
    m_tabs->addTab(
        buttonTab(QStringLiteral("tabFinance"),
                  {makeButton({u"销售收款单", u"mmSXSK", G::Money, true}, HomeArea::Finance),
                   makeButton({u"采购付款单", u"mmJHFK", G::Money, true}, HomeArea::Finance),
                   makeButton({u"预收款单", u"mmYsMoney", G::BillIn, true}, HomeArea::Finance),
                   makeButton({u"预付款单", u"mmYfMoney", G::BillOut, true}, HomeArea::Finance),
                   makeButton({u"期初应收款", u"mmInitGetMoney", G::Report, true}, HomeArea::Finance),
                   makeButton({u"期初应付款", u"mmInitPayMoney", G::Report, true}, HomeArea::Finance),
                   makeButton({u"日常收支", u"mmSZMoney", G::Account, true}, HomeArea::Finance),
                   makeButton({u"帐户明细", u"mmBankDetail", G::Chart, true}, HomeArea::Finance)}),
        QStringLiteral("财务管理"));

    m_tabs->addTab(buttonTab(QStringLiteral("tabSystem"),
                             {makeButton({u"系统设置", u"mmSysSet", G::Settings, false}, HomeArea::System),
                              makeButton({u"操作员", u"mmOperMan", G::Operators, false}, HomeArea::System),
                              makeButton({u"修改密码", u"mmModPas", G::Key, false}, HomeArea::System),
                              makeButton({u"备份数据", u"mmBackup", G::Backup, false}, HomeArea::System),
                              makeButton({u"恢复数据", u"mmRest", G::Restore, false}, HomeArea::System),
                              makeButton({u"清除数据", u"mmClean", G::Clear, false}, HomeArea::System)}),
                   QStringLiteral("系统管理"));

    // Without a current data module the basic-data tab, index 1, is shown; a stored value outside
    // 0 to 5, such as 9 or -1, also falls back to 1.
    const int preferred = Dm::hasCurrent() ? Dm::current().settings().iDefaultUI : 1;
    m_tabs->setCurrentIndex(preferred >= 0 && preferred <= 5 ? preferred : 1);
}

QString HomePage::rightsMessage(bool starred)
{
    return starred ? QStringLiteral("没有该功能的操作功能，请在系统管理-操作员选项分配操作权限。")
                   : QStringLiteral("没有该功能的操作权限，请在系统管理-操作员选项分配操作权限。");
}

// With no main window nothing happens at all. Only an action that is found and disabled stops the
// call; a name the main window returns no action for still goes on to performMenu. Example:
// clicking 仓库设置 while its action is disabled shows the starred message and never reaches
// performMenu.
void HomePage::go(const QString& menuName, bool starred)
{
    const QAction* item = m_frame ? m_frame->menuAction(menuName) : nullptr;
    if (item && !item->isEnabled()) {
        ShowError(rightsMessage(starred), caption::error());
        return;
    }
    if (m_frame)
        m_frame->performMenu(menuName);
}

void HomePage::closeEvent(QCloseEvent* event)
{
    // The home page stays the first tab for the whole run.
    event->ignore();
}

// Creates a parentless button that buttonTab or stepRow later reparents into a tab. The menu name
// and starred flag are copied into the lambda by value, so the Button literal need not outlive
// this call.
QToolButton* HomePage::makeButton(const Button& b, HomeArea area)
{
    auto* button = new QToolButton;
    const QString menu = str(b.menu);
    // The object name drops the first two characters of the menu name, so 'mmSpInfo' gives
    // 'btnSpInfo'; with a null menu it is just 'btn'.
    button->setObjectName(QStringLiteral("btn") + menu.mid(2));
    button->setText(str(b.caption));
    button->setIcon(homeIcon(b.glyph, area));
    button->setIconSize(QSize(56, 56));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(104, 96);
    button->setStyleSheet(buttonStyle());
    button->setProperty(kMenuProperty, menu);
    button->setProperty(kStarProperty, b.starred);
    // The receiver is this page, so the connection ends with the page; makePopupButton depends on
    // that receiver to remove it.
    connect(button, &QToolButton::clicked, this, [this, menu, starred = b.starred] { go(menu, starred); });
    return button;
}

QToolButton* HomePage::makePopupButton(const char16_t* caption, HomeGlyph glyph, HomeArea area,
                                       std::initializer_list<PopupItem> items)
{
    // Built through makeButton with a null menu name, which also connects a click to go() with an
    // empty name.
    auto* button = makeButton({caption, nullptr, glyph, false}, area);
    // Drops every connection from the button to this page, removing that click handler, so a press
    // only opens the menu and never asks the main window to perform an empty item name.
    button->disconnect(this);
    // Named by area number instead, so HomeArea::Sales gives 'btnPopup1' rather than the plain
    // 'btn' every pop-up button would otherwise share.
    button->setObjectName(QStringLiteral("btnPopup") + QString::number(int(area)));
    auto* menu = new QMenu(button);
    for (const PopupItem& it : items) {
        // An entry with a null menu name becomes a separator, and its caption is not read.
        if (!it.menu) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(str(it.caption));
        const QString name = str(it.menu);
        // Same prefix trimming as the buttons: 'mmYs' becomes 'popYs'.
        a->setObjectName(QStringLiteral("pop") + name.mid(2));
        connect(a, &QAction::triggered, this, [this, name, starred = it.starred] { go(name, starred); });
    }
    button->setMenu(menu);
    // InstantPopup opens the menu on any press of the button, with no separate arrow part to hit.
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

// Each row shows '» ' plus the caption and keeps the menu name under Qt::UserRole. A single
// itemClicked connection for the whole list reads that role back and calls go() with starred left
// at false.
QListWidget* HomePage::makeLinks(const QString& objectName, std::initializer_list<Link> links)
{
    auto* list = new QListWidget;
    list->setObjectName(objectName);
    list->setFixedWidth(230);
    list->setCursor(Qt::PointingHandCursor);
    list->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #D0D7E1; background: #F7F9FC; }"
                                       "QListWidget::item { padding-left: 10px; color: #1A5FB4; }"
                                       "QListWidget::item:hover { color: red; background: #EAF1FB; }"));
    for (const Link& l : links) {
        auto* item = new QListWidgetItem(QStringLiteral("» ") + str(l.caption), list);
        item->setData(Qt::UserRole, str(l.menu));
        item->setSizeHint(QSize(0, kLinkRowHeight));
    }
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { go(item->data(Qt::UserRole).toString()); });
    return list;
}

// Lays out a tab as a grid of buttons on the left that takes all spare width and, when links is
// given, a headed link column on the right. The buttons and the list arrive without a parent and
// are reparented to the tab here, so the tab owns them.
QWidget* HomePage::buttonTab(const QString& objectName, const std::vector<QToolButton*>& buttons,
                             QListWidget* links)
{
    auto* tab = new QWidget;
    tab->setObjectName(objectName);
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(24, 24, 16, 16);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(18);
    int i = 0;
    for (QToolButton* b : buttons) {
        b->setParent(tab);
        // Fills rows left to right: with 8 buttons, index 6 goes to row 1 column 0 and index 7 to
        // row 1 column 1.
        grid->addWidget(b, i / kColumns, i % kColumns, Qt::AlignLeft | Qt::AlignTop);
        ++i;
    }
    // Stretching the empty column after the last button column and the empty row after the last
    // used row keeps the buttons packed at the top left. The row is ceil(i/6): 8 buttons use rows
    // 0 and 1, so row 2 stretches; 6 buttons stretch row 1; no buttons stretch row 0.
    grid->setColumnStretch(kColumns, 1);
    grid->setRowStretch((i + kColumns - 1) / kColumns, 1);
    // Stretch factor 1 gives the grid whatever width the fixed 230-pixel link list leaves.
    row->addLayout(grid, 1);
    if (links) {
        links->setParent(tab);
        auto* side = new QVBoxLayout;
        auto* head = new QLabel(QStringLiteral("常用报表"), tab);
        head->setStyleSheet(QStringLiteral("font-weight: bold; color: #444; padding: 4px 0;"));
        side->addWidget(head);
        side->addWidget(links, 1);
        row->addLayout(side);
    }
    return tab;
}

// Three numbered steps, each a heading followed by a row of buttons, then a help link. The buttons
// repeat menu items from the area tabs and take the colour of the area they open, so one row can
// mix colours.
QWidget* HomePage::quickStartTab()
{
    using G = HomeGlyph;
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabQuick"));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(24, 16, 16, 16);
    layout->setSpacing(6);
    auto heading = [tab](const QString& text) {
        auto* l = new QLabel(text, tab);
        l->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #1F4E79; "
                                        "border-bottom: 1px solid #C8D6E5; padding: 4px 0;"));
        return l;
    };
    // Takes the buttons by value, reparents each one to the tab and ends with a stretch so the row
    // stays left-aligned; it captures tab by reference and is only called inside this function
    // while tab is in scope.
    auto stepRow = [&](std::vector<QToolButton*> buttons) {
        auto* row = new QHBoxLayout;
        row->setSpacing(18);
        for (QToolButton* b : buttons) {
            b->setParent(tab);
            row->addWidget(b);
        }
        row->addStretch();
        return row;
    };
    layout->addWidget(heading(QStringLiteral("第1步：建立基础资料")));
    layout->addLayout(
        stepRow({makeButton({u"1.录商品资料", u"mmSpInfo", G::Goods, false}, HomeArea::Basic),
                 makeButton({u"2.录客户供应商资料", u"mmCustom", G::Partners, false}, HomeArea::Basic),
                 makeButton({u"3.录职员资料", u"mmEmp", G::Person, false}, HomeArea::Basic),
                 makeButton({u"4.仓库设置", u"mmCkInfo", G::Warehouse, true}, HomeArea::Basic),
                 makeButton({u"5.结算帐户设置", u"mmZlBank", G::Account, true}, HomeArea::Basic)}));
    layout->addWidget(heading(QStringLiteral("第2步：开出入库单据")));
    layout->addLayout(stepRow({makeButton({u"录销售单", u"mmSXCH", G::BillOut, false}, HomeArea::Sales),
                               makeButton({u"录采购单", u"mmCKJH", G::BillIn, false}, HomeArea::Purchase)}));
    layout->addWidget(heading(QStringLiteral("第3步：查询统计数据")));
    layout->addLayout(
        stepRow({makeButton({u"查库存数据", u"mmViewStock", G::Stock, false}, HomeArea::Warehouse),
                 makeButton({u"查采购明细", u"mmCKJHDetail", G::Report, false}, HomeArea::Purchase),
                 makeButton({u"查销售明细", u"mmSXCHDetail", G::Report, false}, HomeArea::Sales),
                 makeButton({u"应收款查询", u"mmYs", G::Money, false}, HomeArea::Finance),
                 makeButton({u"应付款查询", u"mmYf", G::Money, false}, HomeArea::Finance)}));
    // The href text is never read: any activation of the link calls go() with 'mmHelp', unstarred.
    auto* help = new QLabel(QStringLiteral("<a href=\"help\">点这里看详细操作教程</a>"), tab);
    help->setObjectName(QStringLiteral("lblHelp"));
    connect(help, &QLabel::linkActivated, this, [this] { go(QStringLiteral("mmHelp")); });
    layout->addSpacing(6);
    layout->addWidget(help);
    layout->addStretch();
    return tab;
}

} // namespace hemu::ui
