/*
 * Edits the company details, the decimal places and the system parameters, one tab each. loadTab()
 * fills a tab's widgets each time that tab is shown, including the first one at construction.
 * Switching tabs therefore rereads that tab from the database or the settings, and edits that were
 * not saved are lost. save() stores only the tab in view: company details go to the database and
 * then into the data module, and the other two tabs go to the settings file through the core
 * settings functions. The check boxes are built from kChecks, found again by object name, and
 * paired with SystemParams fields by position.
 */
#include "ui/admin/SysSetDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "core/admin/CompanyService.h"
#include "core/admin/SystemParams.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"

namespace hemu::ui {

namespace {

// Check boxes of the "系统参数" tab: settings key and caption.
const std::pair<const char*, const char16_t*> kChecks[] = {
    {"IfLogin", u"记住上次登陆的用户名"},
    {"AutoSpCode", u"商品资料自动编码"},
    {"AutoCusCode", u"客户供应商自动编码"},
    {"AutoEmpCode", u"职员档案自动编码"},
    {"SavedPopPrint", u"单据保存成功后弹出打印窗口"},
    {"SaveAndSh", u"单据保存成功后自动执行审核过程"},
    {"ManType", u"经手人默认为当前操作员"},
    {"iOutPriceInCos", u"出库时使用平均成本价"},
    {"iInPriceInCos", u"入库时使用平均成本价"},
    {"iStockTip", u"出库数量大于库存数量给出提示"},
    {"iShowZero", u"不显示库存数量为0的记录"},
    {"iShowWarning", u"显示库存上下限报警窗口"},
    {"iPage", u"启用分批分页机制显示数据"},
    {"SpState", u"库存窗口不显示已停用商品"},
    {"SameSpName", u"录入商品时不允许商品名称相同"},
    {"SameSpKg", u"录入商品时不允许规格型号相同"},
};

// The items are 0 to 4 in order, so an item's index equals its number of decimal places.
// loadDecimals() and saveDecimals() rely on this.
QComboBox* placesList(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int i = 0; i <= 4; ++i)
        c->addItem(QString::number(i));
    return c;
}

void setChoice(QButtonGroup* group, int id)
{
    // A value outside 1 to 4 shows no choice at all.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

QGroupBox* radioGroup(QWidget* parent, const QString& title, const QString& prefix, QButtonGroup*& group,
                      std::initializer_list<const char16_t*> captions)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QStringLiteral("rg") + prefix);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    // Ids start at 1 in caption order. The first caption gets id 1 and a button named rb<prefix>1,
    // such as rbSX1, and these ids are the values saved as SXPrice and JHPrice.
    int id = 1;
    for (const char16_t* c : captions) {
        auto* rb = new QRadioButton(QString::fromUtf16(c), box);
        rb->setObjectName(QStringLiteral("rb%1%2").arg(prefix).arg(id));
        group->addButton(rb, id++);
        layout->addWidget(rb);
    }
    return box;
}

} // namespace

SysSetDialog::SysSetDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSysSet"));
    setWindowTitle(QStringLiteral("系统设置"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcSet"));
    m_tabs->addTab(companyTab(), QStringLiteral("公司信息"));
    m_tabs->addTab(decimalsTab(), QStringLiteral("小数点设置"));
    m_tabs->addTab(paramsTab(), QStringLiteral("系统参数"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &SysSetDialog::loadTab);

    auto* saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
    saveButton->setObjectName(QStringLiteral("btnSave"));
    auto* closeButton = new QPushButton(QStringLiteral("关闭(&C)"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    m_tabs->setCurrentIndex(0);
    loadTab(0);
}

QWidget* SysSetDialog::companyTab()
{
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    // The order of these nine fields is the order of m_company, which loadCompany() and
    // saveCompany() index by number. Index 0 is the company name.
    const std::pair<const char16_t*, const char16_t*> fields[9] = {
        {u"edtCompanyName", u"公司名称"}, {u"edtCompanyAddr", u"联系地址"},
        {u"edtCompanyMan", u"联系人"},    {u"edtCompanyPhone", u"联系电话"},
        {u"edtCompanyFax", u"传真号码"},  {u"edtCompanyEMail", u"电子邮箱"},
        {u"edtCompanyYB", u"邮政编码"},   {u"edtCompanyUrl", u"公司网址"},
        {u"edtCompanyNote", u"公司描述"},
    };
    for (int i = 0; i < 9; ++i) {
        m_company[i] = new QLineEdit(tab);
        m_company[i]->setObjectName(QString::fromUtf16(fields[i].first));
        form->addRow(QString::fromUtf16(fields[i].second), m_company[i]);
    }
    return tab;
}

QWidget* SysSetDialog::decimalsTab()
{
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    m_price = placesList(tab, QStringLiteral("cbbPrice"));
    m_count = placesList(tab, QStringLiteral("cbbCount"));
    m_money = placesList(tab, QStringLiteral("cbbMoney"));
    form->addRow(QStringLiteral("单价小数位数 "), m_price);
    form->addRow(QStringLiteral("数量小数位数 "), m_count);
    form->addRow(QStringLiteral("金额小数位数 "), m_money);
    auto* note =
        new QLabel(QStringLiteral("提示：建议在系统正式开帐前设置好小数位数，使用过程中设置小数点\r\n"
                                  "位数会影响已录入单据的小数点位数。"),
                   tab);
    note->setStyleSheet(QStringLiteral("color: #C0392B;"));
    form->addRow(note);
    return tab;
}

QWidget* SysSetDialog::paramsTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    int row = 0;
    int col = 0;
    // Places widgets two to a row, left then right. The first check box goes to row 0 column 0,
    // the second to row 0 column 1, and the third to row 1 column 0.
    auto place = [&](QWidget* w) {
        grid->addWidget(w, row, col);
        if (++col == 2) {
            col = 0;
            ++row;
        }
    };
    for (const auto& [key, text] : kChecks) {
        auto* c = new QCheckBox(QString::fromUtf16(text), tab);
        c->setObjectName(QStringLiteral("chk") + QLatin1String(key));
        place(c);
    }
    // An odd number of check boxes leaves the last row half full, so the next row starts below it.
    // The 16 entries of kChecks fill eight rows exactly and leave col at 0.
    if (col != 0) {
        col = 0;
        ++row;
    }

    auto* fontRow = new QHBoxLayout;
    m_fontSize = new QComboBox(tab);
    m_fontSize->setObjectName(QStringLiteral("cbbFontSize"));
    // Sizes run from 8 to 22. loadParams() falls back to the first item, 8, when the stored size
    // is not listed.
    for (int i = 8; i <= 22; ++i)
        m_fontSize->addItem(QString::number(i));
    fontRow->addWidget(new QLabel(QStringLiteral("设置表格中的字体为"), tab));
    fontRow->addWidget(m_fontSize);
    fontRow->addWidget(new QLabel(QStringLiteral("号"), tab));
    fontRow->addStretch();
    grid->addLayout(fontRow, row, 0);

    auto* pageRow = new QHBoxLayout;
    m_pageCount = new QComboBox(tab);
    m_pageCount->setObjectName(QStringLiteral("cbbPageCount"));
    // Nine items, from 100 to 500 in steps of 50. A stored count not in this list shows as 100.
    for (int i = 100; i <= 500; i += 50)
        m_pageCount->addItem(QString::number(i));
    pageRow->addWidget(new QLabel(QStringLiteral("每次每页显示"), tab));
    pageRow->addWidget(m_pageCount);
    pageRow->addWidget(new QLabel(QStringLiteral("条数据"), tab));
    pageRow->addStretch();
    // The font and page rows share one grid row, so only the second one advances row. The same
    // holds for the input-method and start-page rows below.
    grid->addLayout(pageRow, row++, 1);

    auto* imeRow = new QHBoxLayout;
    m_ime = new QComboBox(tab);
    m_ime->setObjectName(QStringLiteral("cbbIME"));
    m_ime->setMinimumWidth(160);
    imeRow->addWidget(new QLabel(QStringLiteral("设置默认输入法"), tab));
    imeRow->addWidget(m_ime);
    imeRow->addStretch();
    grid->addLayout(imeRow, row, 0);

    auto* uiRow = new QHBoxLayout;
    m_defaultUI = new QComboBox(tab);
    m_defaultUI->setObjectName(QStringLiteral("cbbDefaultUI"));
    m_defaultUI->addItems({QStringLiteral("快速入门"), QStringLiteral("基础资料"), QStringLiteral("销售管理"),
                           QStringLiteral("采购管理"), QStringLiteral("仓库管理"), QStringLiteral("财务管理"),
                           QStringLiteral("系统管理")});
    uiRow->addWidget(new QLabel(QStringLiteral("导航界面默认页"), tab));
    uiRow->addWidget(m_defaultUI);
    uiRow->addStretch();
    grid->addLayout(uiRow, row++, 1);

    auto* dirRow = new QHBoxLayout;
    m_autoDir = new QLineEdit(tab);
    m_autoDir->setObjectName(QStringLiteral("edtAutoDir"));
    auto* browse = new QToolButton(tab);
    browse->setObjectName(QStringLiteral("btnAutoDir"));
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, QStringLiteral("自动备份目录选择"), m_autoDir->text());
        if (!dir.isEmpty())
            m_autoDir->setText(QDir::toNativeSeparators(dir));
    });
    dirRow->addWidget(new QLabel(QStringLiteral("自动备份目录："), tab));
    dirRow->addWidget(m_autoDir, 1);
    dirRow->addWidget(browse);
    grid->addLayout(dirRow, row++, 0, 1, 2);

    grid->addWidget(
        radioGroup(tab, QStringLiteral("销售价格设置"), QStringLiteral("SX"), m_sxPrice,
                   {u"使用商品资料中的预设售价作为销售单中的单价",
                    u"使用商品的最后一次售价作为销售单中的单价", u"使用客户的最后一次售价作为销售单中的单价",
                    u"使用客户价格设置中的售价作为销售单中的单价"}),
        row, 0);
    grid->addWidget(
        radioGroup(tab, QStringLiteral("采购价格设置"), QStringLiteral("JH"), m_jhPrice,
                   {u"使用商品资料中的预设进价作为采购单中的单价",
                    u"使用商品的最后一次进货作为采购单中的单价",
                    u"使用供应商的最后一次进货作为采购单中的单价", u"使用商品成本平均价作为采购单中的单价"}),
        row, 1);
    // The stretch row below the price groups keeps the grid packed at the top when the tab is
    // taller than its contents.
    grid->setRowStretch(row + 1, 1);
    return tab;
}

QCheckBox* SysSetDialog::check(const char* key) const
{
    // Finds a check box by the name paramsTab() gave it. A key that is not in kChecks gives null.
    return findChild<QCheckBox*>(QStringLiteral("chk") + QLatin1String(key));
}

void SysSetDialog::loadTab(int index)
{
    // The indexes follow the addTab order in the constructor.
    switch (index) {
    case 0:
        loadCompany();
        break;
    case 1:
        loadDecimals();
        break;
    case 2:
        loadParams();
        break;
    default:
        break;
    }
}

void SysSetDialog::loadCompany()
{
    try {
        const CompanyInfo c = core::company::load(Dm::current().connection());
        const QString values[9] = {c.CompanyName,  c.CompanyAddr, c.CompanyMan, c.CompanyPhone, c.CompanyFax,
                                   c.CompanyEmail, c.CompanyYB,   c.CompanyURL, c.CompanyNote};
        for (int i = 0; i < 9; ++i)
            m_company[i]->setText(values[i]);
    } catch (const fb::DbError& e) {
        ShowError(e.message(), caption::error());
    }
}

void SysSetDialog::loadDecimals()
{
    const Settings& s = Dm::current().settings();
    // The stored setting is turned into a number of places, which is also the combo index, as
    // placesList() builds it.
    m_price->setCurrentIndex(Settings::placesOf(s.PriceSet));
    m_count->setCurrentIndex(Settings::placesOf(s.CountSet));
    m_money->setCurrentIndex(Settings::placesOf(s.MoneySet));
}

void SysSetDialog::fillInputMethods()
{
    // The input-method frameworks Qt can talk to on this machine, by plugin name.
    const QString current = m_ime->currentText();
    m_ime->clear();
    QStringList names;
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforminputcontexts"));
    for (const QString& file : plugins.entryList(QDir::Files)) {
        QString n = file;
        // A plugin file name is reduced to its framework name. For example,
        // libibusplatforminputcontextplugin.so loses "lib" and the plugin suffix, then is cut at
        // the first dot, giving ibus.
        n.remove(QStringLiteral("lib")).remove(QStringLiteral("platforminputcontextplugin"));
        n = n.section(QLatin1Char('.'), 0, 0);
        if (!n.isEmpty())
            names << n;
    }
    // A kept name that is not among the plugins goes to the front of the list.
    if (!current.isEmpty() && !names.contains(current))
        names.prepend(current);
    m_ime->addItems(names);
}

void SysSetDialog::loadParams()
{
    const core::SystemParams p = core::SystemParams::from(Dm::current().settings());
    // This order must match kChecks entry for entry, because the loop below pairs them by
    // position.
    const bool values[] = {p.IfLogin,       p.AutoSpCode, p.AutoCusCode, p.AutoEmpCode,
                           p.SavedPopPrint, p.SaveAndSh,  p.ManType,     p.iOutPriceInCos,
                           p.iInPriceInCos, p.iStockTip,  p.iShowZero,   p.iShowWarning,
                           p.iPage,         p.SpState,    p.SameSpName,  p.SameSpKg};
    int i = 0;
    for (const auto& entry : kChecks)
        check(entry.first)->setChecked(values[i++]);
    m_fontSize->setCurrentIndex(std::max(0, m_fontSize->findText(p.FontSize)));
    // The stored method is added first so that fillInputMethods() sees it as the current text and
    // keeps it even when its plugin is missing.
    m_ime->clear();
    if (!p.IME.isEmpty())
        m_ime->addItem(p.IME);
    fillInputMethods();
    // With no stored method, the first listed plugin is chosen, or nothing if the list is empty.
    // Otherwise the stored name is looked up again in the rebuilt list.
    m_ime->setCurrentIndex(p.IME.isEmpty() ? (m_ime->count() > 0 ? 0 : -1) : m_ime->findText(p.IME));
    m_autoDir->setText(p.AutoDir);
    m_pageCount->setCurrentIndex(std::max(0, m_pageCount->findText(QString::number(p.PageCount))));
    // There are seven pages, indexes 0 to 6. Any other stored value selects index 1, 基础资料.
    m_defaultUI->setCurrentIndex(p.iDefaultUI >= 0 && p.iDefaultUI <= 6 ? p.iDefaultUI : 1);
    setChoice(m_sxPrice, p.SXPrice);
    setChoice(m_jhPrice, p.JHPrice);
}

bool SysSetDialog::save()
{
    // The tab in view decides what is written. An unknown index saves nothing and keeps the dialog
    // open.
    switch (m_tabs->currentIndex()) {
    case 0:
        return saveCompany();
    case 1:
        return saveDecimals();
    case 2:
        return saveParams();
    default:
        return false;
    }
}

bool SysSetDialog::saveCompany()
{
    // Only the company name is required. The other fields may be empty, and all of them are sent
    // to the database untrimmed.
    if (m_company[0]->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("公司名称不能为空，这里将作为所有报表的标题信息打印。"),
                    caption::warning());
        m_company[0]->setFocus();
        return false;
    }
    CompanyInfo c;
    c.CompanyName = m_company[0]->text();
    c.CompanyAddr = m_company[1]->text();
    c.CompanyMan = m_company[2]->text();
    c.CompanyPhone = m_company[3]->text();
    c.CompanyFax = m_company[4]->text();
    c.CompanyEmail = m_company[5]->text();
    c.CompanyYB = m_company[6]->text();
    c.CompanyURL = m_company[7]->text();
    c.CompanyNote = m_company[8]->text();
    try {
        core::company::save(Dm::current().connection(), c);
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("保存失败，错误信息：") + e.message(), caption::error());
        return false;
    }
    // The data module receives the trimmed copy only after the database save has succeeded.
    Dm::current().setCompany(core::company::trimmed(c));
    ShowTip(QStringLiteral("公司信息保存成功！"), caption::tip());
    return true;
}

bool SysSetDialog::saveDecimals()
{
    if (!core::syssettings::saveDecimals(Dm::current().settings(), AppPaths::sysSetIni(),
                                         m_price->currentIndex(), m_count->currentIndex(),
                                         m_money->currentIndex())) {
        ShowError(QStringLiteral("保存失败，错误信息：不能写入文件 ") + AppPaths::sysSetIni(),
                  caption::error());
        return false;
    }
    ShowTip(QStringLiteral("小数点设置成功！"), caption::tip());
    return true;
}

bool SysSetDialog::saveParams()
{
    core::SystemParams p;
    // Same order as kChecks. Each flag is filled by position from its check box.
    bool* flags[] = {&p.IfLogin,       &p.AutoSpCode, &p.AutoCusCode, &p.AutoEmpCode,
                     &p.SavedPopPrint, &p.SaveAndSh,  &p.ManType,     &p.iOutPriceInCos,
                     &p.iInPriceInCos, &p.iStockTip,  &p.iShowZero,   &p.iShowWarning,
                     &p.iPage,         &p.SpState,    &p.SameSpName,  &p.SameSpKg};
    int i = 0;
    for (const auto& entry : kChecks)
        *flags[i++] = check(entry.first)->isChecked();
    p.FontSize = m_fontSize->currentText();
    p.IME = m_ime->currentText();
    p.AutoDir = m_autoDir->text().trimmed();
    // The page count is stored as a number parsed from the selected item's text.
    p.PageCount = m_pageCount->currentText().toInt();
    p.iDefaultUI = m_defaultUI->currentIndex();
    // checkedId() is -1 when no button is checked, so having no choice is saved as 0.
    p.SXPrice = m_sxPrice->checkedId() > 0 ? m_sxPrice->checkedId() : 0;
    p.JHPrice = m_jhPrice->checkedId() > 0 ? m_jhPrice->checkedId() : 0;
    if (!core::syssettings::saveParams(Dm::current().settings(), AppPaths::sysSetIni(), p)) {
        ShowError(QStringLiteral("保存失败，错误信息：不能写入文件 ") + AppPaths::sysSetIni(),
                  caption::error());
        return false;
    }
    ShowTip(QStringLiteral("参数已更改成功！"), caption::tip());
    return true;
}

} // namespace hemu::ui
