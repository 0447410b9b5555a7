/*
 * Collects goods for barcode labels and prints them. The goods picker supplies codes, addGoods
 * loads their rows into an editable grid, and printLabels reads the grid back through selection.
 * printLabels then turns the rows into a print list and passes it to ShowReport with
 * btBarCodeBySn, or to the print hook when one is set. The grid is the only state. Its column
 * order differs from the data order in two places, which dataColumn swaps in both directions.
 */
#include "ui/printing/PrintBarCodeWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Decimal.h"
#include "common/Messenger.h"
#include "core/printing/BillType.h"
#include "core/printing/LabelList.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/printing/ShowReport.h"

namespace hemu::ui {

namespace {

// A function-local static shared by every window; while it is empty, the real report window runs.
std::function<void(const fb::ResultSet&)>& printHook()
{
    static std::function<void(const fb::ResultSet&)> h;
    return h;
}

// Grid columns follow the captions (打印份数 before 备注说明); the lists keep fmBarCode's
// order (SpNote before SpPrintQty).
constexpr int kPriceColumn = 7;
// Grid column holding the number of copies; selection reads it as an int.
constexpr int kQtyGridColumn = 8;
// Swaps 8 and 9 and keeps every other column: grid 8 (copies) maps to data 9, and grid 9 (note)
// maps to data 8. The mapping is its own inverse, so reading and writing use the same function.
int dataColumn(int gridColumn)
{
    return gridColumn == 8 ? 9 : gridColumn == 9 ? 8 : gridColumn;
}

/// The selection grid; tells what to do while it is empty.
class LabelGrid final : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The base grid paints first; the hint is drawn over the viewport only while there are no
        // rows.
        QTableWidget::paintEvent(e);
        if (rowCount() == 0) {
            QPainter p(viewport());
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(viewport()->rect(), Qt::AlignCenter,
                       QStringLiteral("暂无商品信息，请点击\"添加商品\"按钮选择"));
        }
    }
};

} // namespace

void PrintBarCodeWindow::setPrintHook(std::function<void(const fb::ResultSet&)> hook)
{
    printHook() = std::move(hook);
}

PrintBarCodeWindow::PrintBarCodeWindow(fb::Connection& connection, QWidget* parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("frmPrintBarCode"));
    setWindowTitle(QStringLiteral("打印条码标签"));
    auto* hint = new QLabel(QStringLiteral("说明：先点击添加商品，然后再点击打印条码按钮进行打印"), this);
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* add = button("btnAdd", "添加商品(&A)");
    QPushButton* clear = button("btnClear", "清空商品(&C)");
    QPushButton* print = button("btnPrint", "打印条码(&P)");
    QPushButton* close = button("btnClose", "关闭(&E)");
    connect(add, &QPushButton::clicked, this, &PrintBarCodeWindow::pickGoods);
    connect(clear, &QPushButton::clicked, this, &PrintBarCodeWindow::clearGoods);
    connect(print, &QPushButton::clicked, this, &PrintBarCodeWindow::printLabels);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_grid = new LabelGrid(0, 10, this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("商品编码"), QStringLiteral("商品名称"),
                                       QStringLiteral("规格型号"), QStringLiteral("品牌名称"),
                                       QStringLiteral("颜色"), QStringLiteral("计量单位"),
                                       QStringLiteral("条形码"), QStringLiteral("送货单价"),
                                       QStringLiteral("打印份数"), QStringLiteral("备注说明")});
    m_grid->verticalHeader()->setDefaultSectionSize(24);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, clear, print})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    resize(900, 480);
}

// Builds ten data-order columns from the trimmed cell texts, and missing cells count as empty;
// e.g. grid cell (r, 8) holding "3" lands in data column 9 as the int 3, and a price "12.50"
// becomes a Decimal.
fb::ResultSet PrintBarCodeWindow::selection() const
{
    fb::ResultSet rs;
    rs.columns = printing::labelSelectionColumns();
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        std::vector<QVariant> row(10);
        for (int c = 0; c < 10; ++c) {
            const QTableWidgetItem* it = m_grid->item(r, c);
            const QString text = it ? it->text().trimmed() : QString();
            QVariant& v = row[static_cast<std::size_t>(dataColumn(c))];
            if (c == kPriceColumn)
                v = QVariant::fromValue(Decimal::fromString(text));
            else if (c == kQtyGridColumn)
                v = text.toInt(); // an unreadable count prints no label
            else
                v = text;
        }
        rs.rows.push_back(std::move(row));
    }
    return rs;
}

void PrintBarCodeWindow::pickGoods()
{
    // Nothing is added when the picker closes without a selection.
    GoodsPicker picker(this);
    picker.showSpInfo(QString());
    if (picker.isSelect())
        addGoods(picker.selectedCodes());
}

void PrintBarCodeWindow::addGoods(const QStringList& spCodes)
{
    fb::ResultSet rows;
    // On a database error the message is shown and no row is appended.
    try {
        rows = printing::labelSelectionRows(m_connection, spCodes);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    // Rows are appended after the existing ones, and nothing here removes duplicates, so adding a
    // code twice gives two rows; the price is shown as plain decimal text, and price and copies
    // are right-aligned.
    for (const auto& row : rows.rows) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        for (int c = 0; c < 10; ++c) {
            const QVariant& v = row[static_cast<std::size_t>(dataColumn(c))];
            auto* item =
                new QTableWidgetItem(c == kPriceColumn ? fb::toDecimal(v).toPlainString() : v.toString());
            if (c == kPriceColumn || c == kQtyGridColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
}

void PrintBarCodeWindow::clearGoods()
{
    // Dropping every row brings the empty-grid hint back.
    m_grid->setRowCount(0);
}

void PrintBarCodeWindow::printLabels()
{
    if (m_grid->rowCount() == 0) {
        ShowWarning(QStringLiteral("没有数据可打印，请点击上面的【添加商品】按钮加入需要打印的商品。"));
        return;
    }
    // The list is rebuilt from the grid on every print, so edited counts and notes take effect.
    const fb::ResultSet labels = printing::labelPrintList(selection());
    if (printHook()) {
        printHook()(labels);
        return;
    }
    // Both dates are null QDates for this kind.
    ShowReport(btBarCodeBySn, labels, QDate(), QDate(), this);
}

} // namespace hemu::ui
