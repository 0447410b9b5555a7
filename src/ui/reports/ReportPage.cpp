/*
 * Builds one report window from a report description and runs it. The constructor lays out the
 * left page (notes, quick date ranges, group modes, filters, status choice), the grid and an
 * optional chart, then runs the default request. Each run follows the same path: request() reads
 * the left page, refreshRecord() turns that into the unordered m_base statement, and
 * runStatement() derives the ordered m_shown statement before filling grid and chart. Column
 * clicks re-order in the database through sortByColumn(). Print and export reuse m_shown, so they
 * follow the order on screen.
 */
#include "ui/reports/ReportPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/money/MoneyService.h"
#include "core/masterdata/TypeService.h"
#include "core/masterdata/WarehouseService.h"
#include "core/reports/QuickRanges.h"
#include "core/reports/ReportChart.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/bills/PickEdit.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/Rights.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/masterdata/PartnerPicker.h"
#include "ui/money/MoneyRecordDialog.h"
#include "ui/receipts/ReceiptBillForm.h"
#include "ui/receipts/SelectBillDialog.h"
#include "core/bills/Settlement.h"
#include "ui/printing/ShowReport.h"
#include "ui/reports/ReportChartView.h"
#include "ui/reports/ReportGrid.h"

namespace hemu::ui {

using reports::FilterInput;
using reports::StatusChoice;

// A filter field has either a PickEdit or a combo box, set by addFilter; a field with neither
// yields an empty string.
QString ReportPage::Field::value() const
{
    if (pick)
        return pick->text();
    if (combo)
        return combo->currentText();
    return {};
}

// m_report is a reference, so the description must outlive the page; Field::filter also points
// into its filters.
ReportPage::ReportPage(const reports::ReportDescription& report, QWidget* parent)
    : BaseQueryManager(report.leftPage, parent), m_report(report)
{
    // The object name is also the key for restoring the grid layout further down.
    setObjectName(report.objectName());
    setWindowTitle(report.caption);
    button(QStringLiteral("btnView"))->setVisible(!report.viewHidden);
    button(QStringLiteral("btnPrint"))->setVisible(report.printKind.has_value());
    setCaptionsRenamable(!report.fixedCaptions);
    if (hasLeftPage())
        buildLeftPage();
    // With a chart, the body is split 3 to 2 between grid and chart.
    if (report.chart != reports::ChartKind::None) {
        m_chart = new ReportChartView(this);
        body()->addWidget(m_chart, 2);
        body()->setStretchFactor(grid(), 3);
        moreMenu()->addAction(QStringLiteral("导出图表(PNG)"), this, &ReportPage::exportChart);
    }
    QHeaderView* header = grid()->view()->horizontalHeader();
    // Local sorting stays off so that a header click does not sort just the rows loaded so far;
    // sortByColumn orders the whole result in the database instead.
    grid()->view()->setSortingEnabled(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Index -1 shows no sort arrow until a column is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sectionClicked, this, &ReportPage::sortByColumn);
    // Unaudited bills stand out in red where the rows carry ISSH.
    grid()->model()->setRowColor([](const RowsModel& m, int row) {
        // A row lacking ISSH gives an invalid value and keeps the default colour; only a false
        // ISSH turns the row red.
        const QVariant sh = m.value(row, QStringLiteral("ISSH"));
        return sh.isValid() && !sh.toBool() ? QColor(Qt::red) : QColor();
    });
    // Columns must exist before restoreLayout and applyCaptions act on them; m_shownVariant starts
    // at -1, so this first call always sets them.
    applyVariantColumns();

    try {
        const reports::ReportRequest defaults = reports::defaultRequest(report, QDate::currentDate());
        if (hasLeftPage()) {
            // The default dates are set before refreshRecord so that the first run already uses
            // them.
            beginDate()->setDate(defaults.from);
            endDate()->setDate(defaults.to);
        }
        refreshRecord();
        grid()->restoreLayout(objectName());
        // A caption entry "A/B" applies table A with flag B; a plain "A" gives an empty flag.
        for (const QString& table : report.captionTables) // "TABLE" or "TABLE/FLAG"
            grid()->applyCaptions(table.section(QLatin1Char('/'), 0, 0), table.section(QLatin1Char('/'), 1));
        applyRights(this, report.rightsName);
    } catch (const std::exception& e) {
        // Any failure during setup leaves the page open and reports it, without running further
        // steps of the block.
        ShowError(QStringLiteral("初始化失败。") + QString::fromUtf8(e.what()));
    }
}

ReportPage::~ReportPage() = default;

void ReportPage::buildLeftPage()
{
    for (const QString& note : m_report.notes) {
        auto* label = new QLabel(note, this);
        label->setStyleSheet(QStringLiteral("color: red;"));
        label->setWordWrap(true);
        leftArea()->addWidget(label);
    }
    // Choosing an item only moves the dates; the report runs on the next refresh.
    if (m_report.quickRange != reports::QuickRangeKind::None) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("快速选择"), this));
        m_quick = new QComboBox(this);
        const bool month = m_report.quickRange == reports::QuickRangeKind::Month;
        m_quick->setObjectName(month ? QStringLiteral("cbbMonth") : QStringLiteral("cbbYear"));
        m_quick->addItems(month ? reports::monthRangeItems() : reports::yearRangeItems());
        m_quick->setCurrentIndex(month ? 0 : 0); // 本月 / 今年
        row->addWidget(m_quick, 1);
        leftArea()->addLayout(row);
        connect(m_quick, &QComboBox::activated, this,
                [this](int i) { chooseQuickRange(m_quick->itemText(i)); });
    }
    // The group combo appears only with two or more variants and has no handler; a new choice
    // takes effect when refreshRecord calls applyVariantColumns.
    if (m_report.variants.size() > 1) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("统计类型"), this));
        m_group = new QComboBox(this);
        m_group->setObjectName(QStringLiteral("cbbType"));
        for (const reports::ReportVariant& v : m_report.variants)
            m_group->addItem(v.caption);
        row->addWidget(m_group, 1);
        leftArea()->addLayout(row);
    }
    if (!m_report.filters.empty()) {
        auto* grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        m_fields.reserve(m_report.filters.size());
        int row = 0;
        for (const reports::ReportFilter& f : m_report.filters)
            addFilter(f, grid, row++);
        leftArea()->addLayout(grid);
    }
    if (!m_report.statusColumn.isEmpty()) {
        auto* box = new QGroupBox(QStringLiteral("状态选项"), this);
        auto* v = new QVBoxLayout(box);
        const struct
        {
            const char* name;
            const char* caption;
            StatusChoice choice;
        } items[] = {{"RadioButton1", "统计已审核单据", StatusChoice::Audited},
                     {"RadioButton2", "统计未审核单据", StatusChoice::Unaudited},
                     {"RadioButton3", "统计全部单据", StatusChoice::All}};
        for (const auto& it : items) {
            auto* r = new QRadioButton(QString::fromUtf8(it.caption), box);
            r->setObjectName(QString::fromUtf8(it.name));
            r->setChecked(it.choice == m_report.defaultStatus);
            v->addWidget(r);
            m_status.push_back(r);
            // With statusRunsAtOnce, a click on a status button reruns the report at once rather
            // than waiting for a refresh.
            if (m_report.statusRunsAtOnce)
                connect(r, &QRadioButton::clicked, this, [this] { refreshRecord(); });
        }
        leftArea()->addWidget(box);
    }
}

void ReportPage::addFilter(const reports::ReportFilter& filter, QGridLayout* grid, int row)
{
    Field field;
    field.filter = &filter;
    field.box = new QCheckBox(filter.caption, this);
    // The checkbox name is "btn" plus the key after its first three characters, e.g. key
    // "edtGoods" gives "btnGoods".
    field.box->setObjectName(QStringLiteral("btn") + filter.key.mid(3));
    QWidget* editor = nullptr;
    switch (filter.input) {
    case FilterInput::Warehouse:
    case FilterInput::TypeList:
    case FilterInput::AuditState:
    case FilterInput::Account: {
        field.combo = new QComboBox(this);
        field.combo->setObjectName(filter.key);
        // Fills the combo from the database according to the input kind; audit state needs no
        // query.
        try {
            if (filter.input == FilterInput::AuditState) {
                field.combo->addItems({QStringLiteral("未审核"), QStringLiteral("已审核")});
            } else if (filter.input == FilterInput::Account) {
                for (const auto& [code, name] :
                     core::MoneyService(Dm::current().connection()).activeAccounts())
                    field.combo->addItem(code + QLatin1Char(')') + name);
            } else if (filter.input == FilterInput::Warehouse) {
                const fb::ResultSet rs = core::WarehouseService(Dm::current()).list();
                for (int r = 0; r < rs.size(); ++r)
                    field.combo->addItem(rs.value(r, QStringLiteral("CKNAME")).toString());
            } else {
                const fb::ResultSet rs = core::typelist::load(Dm::current().connection(), filter.typeList);
                for (int r = 0; r < rs.size(); ++r)
                    field.combo->addItem(rs.value(r, QStringLiteral("TYPENAME")).toString());
            }
        } catch (const fb::DbError&) {
            // An empty list only means nothing can be chosen.
        }
        // Index -1 leaves nothing chosen, so a ticked filter with an untouched combo sends an
        // empty value.
        field.combo->setCurrentIndex(-1);
        editor = field.combo;
        break;
    }
    default: {
        // Only goods, partner and employee fields take typed text; the other pickers fill the
        // field from a dialog.
        const bool typing = filter.input == FilterInput::Goods || filter.input == FilterInput::Partner ||
                            filter.input == FilterInput::Employee;
        field.pick = new PickEdit(filter.key, typing, this);
        editor = field.pick;
        break;
    }
    }
    // The editor stays disabled until its checkbox is ticked, and follows the box from then on.
    editor->setEnabled(false);
    connect(field.box, &QCheckBox::toggled, editor, &QWidget::setEnabled);
    grid->addWidget(field.box, row, 0);
    grid->addWidget(editor, row, 1);
    m_fields.push_back(field);
    if (field.pick) {
        const size_t index = m_fields.size() - 1;
        // The lambda holds the index, not a reference, so later push_backs that reallocate
        // m_fields do not leave it dangling.
        connect(field.pick, &PickEdit::pickRequested, this, [this, index] { pick(m_fields[index]); });
    }
}

void ReportPage::pick(Field& field)
{
    // Each picker writes its result into the field only when the user chose something; class
    // dialogs write whatever they return.
    switch (field.filter->input) {
    case FilterInput::Goods: {
        GoodsPicker picker(this);
        picker.showSpInfo(QString());
        // Only the first selected goods row is used, read through the filter's goodsField.
        if (picker.isSelect() && !picker.selectedCodes().isEmpty())
            field.pick->setText(picker.selectedValue(0, field.filter->goodsField).toString());
        break;
    }
    case FilterInput::Partner:
        if (const auto c = PartnerPicker::pick(this))
            field.pick->setText(c->name);
        break;
    case FilterInput::Employee:
        if (const auto c = EmployeePicker::pick(this))
            field.pick->setText(c->name);
        break;
    case FilterInput::GoodsClass:
        field.pick->setText(ClassSelectDialog::showMe(QStringLiteral("ZlSpClass"), this));
        break;
    case FilterInput::Department:
        field.pick->setText(ClassSelectDialog::showMe(QStringLiteral("ZlEmployeeClass"), this));
        break;
    default:
        break;
    }
}

QCheckBox* ReportPage::filterBox(const QString& key) const
{
    // Keys match case-insensitively; the first match wins, and an unknown key gives null.
    for (const Field& f : m_fields)
        if (f.filter->key.compare(key, Qt::CaseInsensitive) == 0)
            return f.box;
    return nullptr;
}

// Ticks every field whose key matches, which also enables its editor through the toggled
// connection.
void ReportPage::setFilter(const QString& key, const QString& value)
{
    for (Field& f : m_fields) {
        if (f.filter->key.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        f.box->setChecked(true);
        if (f.pick)
            f.pick->setText(value);
        if (f.combo) {
            // A value missing from the combo is appended first, so the second findText always
            // finds it.
            const int i = f.combo->findText(value);
            if (i < 0)
                f.combo->addItem(value);
            f.combo->setCurrentIndex(f.combo->findText(value));
        }
    }
}

QRadioButton* ReportPage::statusButton(StatusChoice choice) const
{
    const int i = int(choice);
    // Returns null when the page has no status group, since m_status is then empty.
    return i < int(m_status.size()) ? m_status[size_t(i)] : nullptr;
}

void ReportPage::chooseQuickRange(const QString& item)
{
    if (!hasLeftPage())
        return;
    // The current end date is passed along with today; an invalid start date means the item gave
    // no range and the dates stay as they are.
    const reports::DateRange r = reports::quickRange(item, QDate::currentDate(), endDate()->date());
    if (!r.first.isValid())
        return;
    beginDate()->setDate(r.first);
    endDate()->setDate(r.second);
}

int ReportPage::variant() const
{
    // Returns 0 without a group combo and clamps an empty combo's -1 index to 0.
    return m_group ? std::max(0, m_group->currentIndex()) : 0;
}

reports::ReportRequest ReportPage::request() const
{
    reports::ReportRequest r;
    if (hasLeftPage()) {
        r.from = beginDate()->date();
        r.to = endDate()->date();
    }
    // Only ticked filters go into the request, each with its current text.
    for (const Field& f : m_fields)
        if (f.box->isChecked())
            r.filters.emplace_back(f.filter->key, f.value());
    // With no status buttons the description's default stands; otherwise the index of the checked
    // button picks the choice.
    r.status = m_report.defaultStatus;
    for (size_t i = 0; i < m_status.size(); ++i)
        if (m_status[i]->isChecked())
            r.status = StatusChoice(int(i));
    r.variant = variant();
    return r;
}

void ReportPage::applyVariantColumns()
{
    const int v = variant();
    // Columns are rebuilt only when the variant changed, so the user's layout survives plain
    // refreshes.
    if (v == m_shownVariant)
        return;
    m_shownVariant = v;
    // The old sort field may not exist among the new variant's columns.
    m_orderField.clear();
    grid()->setColumns(gridColumns(m_report.variants[size_t(v)].columns));
}

void ReportPage::refreshRecord()
{
    try {
        applyVariantColumns();
        // Each refresh drops any column ordering and starts again from the unordered statement.
        m_base = reports::buildStatement(m_report, request());
        m_orderField.clear();
        grid()->view()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        runStatement();
    } catch (const reports::ReportError& e) {
        grid()->model()->clear();
        ShowWarning(e.message());
    }
}

void ReportPage::runStatement()
{
    try {
        // With no sort field the shown statement is the base itself.
        m_shown = m_orderField.isEmpty()
                      ? m_base
                      : reports::orderedStatement(m_report, m_base, variant(), m_orderField, m_descending);
        // A description can run its own preparation on the connection before every run, including
        // re-orders.
        if (m_report.prepare)
            m_report.prepare(Dm::current().connection());
        ProgressScope progress(QStringLiteral("下载数据"));
        // The footer sums come from m_base, so ordering never changes them.
        showReport(grid(), m_report, m_shown, m_base, variant());
        if (m_report.fitColumns)
            grid()->fitColumns();
        updateChart();
    } catch (const fb::DbError& e) {
        grid()->model()->clear();
        if (m_report.errorIsWarning)
            ShowWarning(m_report.errorPrefix + e.message());
        else
            ShowError(m_report.errorPrefix + e.message());
    }
}

void ReportPage::updateChart()
{
    if (!m_chart)
        return;
    // The chart axis titles are the grid titles of the columns named by chartAmount and chartQty;
    // a field not among the columns leaves its title empty.
    const reports::ReportVariant& v = m_report.variants[size_t(variant())];
    QString amountTitle;
    QString qtyTitle;
    for (const reports::ReportColumn& c : v.columns) {
        if (c.field == v.chartAmount)
            amountTitle = c.title;
        if (c.field == v.chartQty)
            qtyTitle = c.title;
    }
    // The chart points are read from the unordered base statement, so a column sort does not alter
    // the chart.
    m_chart->setPoints(reports::chartPoints(Dm::current().connection(), m_report, m_base, variant()),
                       m_report.chart, amountTitle, qtyTitle);
}

void ReportPage::sortByColumn(int column)
{
    // Nothing is run before the first statement exists or for a column outside the model.
    if (m_base.sql.isEmpty() || column < 0 || column >= grid()->model()->columnCount())
        return;
    const QString field = grid()->model()->columns()[size_t(column)].field;
    // The first click on a column sorts ascending and a repeated click flips; e.g. click AMT:
    // ascending, again: descending, then QTY: ascending.
    m_descending = field == m_orderField ? !m_descending : false;
    m_orderField = field;
    grid()->view()->horizontalHeader()->setSortIndicator(column, m_descending ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder);
    runStatement();
}

void ReportPage::viewRecord()
{
    // Two window kinds have their own view actions; all others open the bill named by the row's
    // BILLCODE.
    if (m_report.window == QLatin1String("TfrmBankDetail")) {
        viewAccountRow();
        return;
    }
    if (m_report.window == QLatin1String("TfrmYsGetCount") ||
        m_report.window == QLatin1String("TfrmYfGetCount")) {
        viewPartnerBills();
        return;
    }
    const QString code = grid()->currentValue(QStringLiteral("BILLCODE")).toString().trimmed();
    if (!m_report.viewKind || code.isEmpty()) {
        ShowWarning(emptyViewText());
        return;
    }
    viewBill(*m_report.viewKind, code, this);
}

QString ReportPage::emptyViewText() const
{
    return m_report.viewEmptyText.isEmpty() ? BaseQueryManager::emptyViewText() : m_report.viewEmptyText;
}

void ReportPage::viewAccountRow()
{
    const QString code = grid()->currentValue(QStringLiteral("单据编号")).toString().trimmed();
    const QString type = grid()->currentValue(QStringLiteral("收支类型")).toString().trimmed();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可查看。"));
        return;
    }
    std::optional<core::MoneyKindId> kind;
    // Income and expense share one money kind; sales receipts and purchase payments open a receipt
    // form instead.
    if (type == core::incomeText() || type == core::expenseText())
        kind = core::MoneyKindId::SzMoney;
    else if (type == QStringLiteral("预收款项"))
        kind = core::MoneyKindId::YsMoney;
    else if (type == QStringLiteral("预付款项"))
        kind = core::MoneyKindId::YfMoney;
    if (type == QStringLiteral("销售收入") || type == QStringLiteral("采购支出")) {
        ReceiptBillForm form(bills::billKind(type == QStringLiteral("销售收入")
                                                 ? bills::KindId::SalesReceipt
                                                 : bills::KindId::PurchasePayment),
                             this);
        form.viewRecord(code);
        return;
    }
    // Any other type has no record behind it, so only a tip is shown.
    if (!kind) {
        ShowTip(QStringLiteral("期初金额没有单据可查看。"));
        return;
    }
    MoneyRecordDialog dialog(core::moneyKind(*kind), this);
    dialog.viewRecord(code);
    dialog.exec();
}

void ReportPage::viewPartnerBills()
{
    const QString code = grid()->currentValue(QStringLiteral("CUSCODE")).toString().trimmed();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("没有数据可查看。"));
        return;
    }
    // Which settlement side is listed depends on the window: the receivable count lists sales
    // receipts, the payable count purchase payments.
    const bool customer = m_report.window == QLatin1String("TfrmYsGetCount");
    SelectBillDialog picker(
        bills::settleSide(customer ? bills::KindId::SalesReceipt : bills::KindId::PurchasePayment), code,
        this);
    // The bill list is limited to the report's current date range.
    picker.fromEdit()->setDate(beginDate()->date());
    picker.toEdit()->setDate(endDate()->date());
    picker.load();
    picker.exec();
}

void ReportPage::printRecord()
{
    if (!m_report.printKind)
        return;
    try {
        // Printing reruns m_shown, so the printout follows the order on screen; the dates are null
        // when the page has no left page.
        const fb::ResultSet rows = reports::runReport(Dm::current().connection(), m_shown);
        const QDate from = hasLeftPage() ? beginDate()->date() : QDate();
        const QDate to = hasLeftPage() ? endDate()->date() : QDate();
        ShowReport(*m_report.printKind, rows, from, to, this);
    } catch (const fb::DbError& e) {
        ShowError(m_report.errorPrefix + e.message());
    }
}

void ReportPage::exportRecord()
{
    // The sheet name is the window title.
    exportReportToFile(this, grid(), m_report, m_shown, windowTitle().trimmed());
}

void ReportPage::exportChart()
{
    if (!m_chart || m_chart->points().empty()) {
        ShowWarning(QStringLiteral("没有数据可导出。"));
        return;
    }
    QString path =
        FileDialogs::saveFileName(this, QStringLiteral("导出图表"), QStringLiteral("PNG图片 (*.png)"));
    if (path.trimmed().isEmpty())
        return;
    // The suffix is added when missing, e.g. "sales" becomes "sales.png", while "A.PNG" stays as
    // typed.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    if (!m_chart->savePng(path))
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。"));
}

} // namespace hemu::ui
