/*
 * Import dialog for counting-device files: a fixed-size grid of barcode and quantity rows, filled
 * from TXT files into its empty rows and open to hand edits. m_fileLines is kept parallel to the
 * grid rows and records the file line each row came from. Imports, hand edits of the barcode
 * column and clearing all keep it in step. File lines that did not fit collect in m_beyond.
 * generate checks every filled row, copies the rows with their line numbers into m_rows, sets the
 * accepted flag and closes the dialog.
 */
#include "ui/bills/CountImportDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/bills/NumberFormats.h"
#include "data/Dm.h"
#include "ui/framework/FileDialogs.h"

namespace hemu::ui {

namespace {

// An empty or missing cell reads as an empty string, and text is trimmed, so a barcode of only
// spaces counts as a free row.
QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

CountImportDialog::CountImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExportInPD"));
    setWindowTitle(QStringLiteral("盘点机数据导入"));
    resize(560, 560);
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("请选择条码与数量的分隔符"), this));
    m_cbbSeparator = new QComboBox(this);
    m_cbbSeparator->setObjectName(QStringLiteral("cbbSeparator"));
    m_cbbSeparator->setEditable(false);
    m_cbbSeparator->addItems({QStringLiteral("逗号"), QStringLiteral("TAB制表符")});
    // No separator is chosen at first, which makes importFile refuse until the user picks one.
    m_cbbSeparator->setCurrentIndex(-1);
    bar->addWidget(m_cbbSeparator);
    auto button = [this, bar](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton* load = button("btnImport", "导入TXT文件");
    QPushButton* make = button("btnCreate", "生成盘点");
    QPushButton* clear = button("btnClear", "清空表格");
    bar->addStretch();
    root->addLayout(bar);

    // The grid holds exactly kCountRowsMax rows, and m_fileLines gets one zero entry per row, so
    // indexing by grid row is always in range.
    m_grid = new QTableWidget(bills::kCountRowsMax, 2, this);
    m_grid->setObjectName(QStringLiteral("strGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("条形码"), QStringLiteral("数量")});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setColumnWidth(1, 120);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    root->addWidget(m_grid, 1);
    m_fileLines.assign(bills::kCountRowsMax, 0);

    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("共计行数"), this));
    m_lbCount = new QLabel(QStringLiteral("0"), this);
    m_lbCount->setObjectName(QStringLiteral("lbCount"));
    foot->addWidget(m_lbCount);
    foot->addStretch();
    root->addLayout(foot);
    for (const char* text : {"1.导入TXT文件，分成两列，即条码和数量，单次导入最多1000条",
                             "2.导入文件后点生成盘点按钮即可把数据导入到盘点单中",
                             "3.导入前请选择好条码与数量之间的分隔符，否则显示不正确"}) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setStyleSheet(QStringLiteral("color: rgb(0,0,160);"));
        root->addWidget(l);
    }

    connect(load, &QPushButton::clicked, this, [this] { importFile(); });
    connect(make, &QPushButton::clicked, this, &CountImportDialog::generate);
    connect(clear, &QPushButton::clicked, this, &CountImportDialog::clearGrid);
    // A hand-typed barcode has no file line.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // importFile blocks the grid's signals while filling it, so only user edits reach here and
        // reset the row's origin to hand-typed.
        if (column == 0 && row >= 0 && row < int(m_fileLines.size()) && !m_grid->signalsBlocked())
            m_fileLines[size_t(row)] = 0;
    });
}

// Returns the first row at or after `from` whose barcode is empty, or -1 when none is left; a
// negative `from` starts at row 0.
int CountImportDialog::firstFreeRow(int from) const
{
    for (int r = std::max(0, from); r < m_grid->rowCount(); ++r)
        if (cell(m_grid, r, 0).isEmpty())
            return r;
    return -1;
}

// The counter shows the rows with a barcode, not the grid size, so gaps left by hand edits are not
// counted.
void CountImportDialog::countRows()
{
    int n = 0;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (!cell(m_grid, r, 0).isEmpty())
            ++n;
    m_lbCount->setText(QString::number(n));
}

void CountImportDialog::importFile(const QString& given)
{
    // The separator check comes before the file dialog. The popup only opens while the dialog is
    // shown, so a call on a hidden dialog just shows the tip.
    if (m_cbbSeparator->currentIndex() < 0) {
        ShowTip(QStringLiteral("请选择条码与数量之间的分隔符"));
        m_cbbSeparator->setFocus();
        if (isVisible())
            m_cbbSeparator->showPopup();
        return;
    }
    // A non-empty path skips the file dialog; an empty result, such as a cancelled dialog, leaves
    // everything as it was.
    const QString path = given.isEmpty() ? FileDialogs::openFileName(this, QStringLiteral("导入TXT文件"),
                                                                     QStringLiteral("txt文本文件 (*.txt)"))
                                         : given;
    if (path.isEmpty())
        return;
    // The reader is told how many rows are free, so it can list the file lines past that count in
    // read.beyond instead of returning them.
    int free = 0;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (cell(m_grid, r, 0).isEmpty())
            ++free;
    const bills::CountFileRead read = bills::readCountFile(path, free);
    const bills::NumberFormats f = bills::NumberFormats::fromSettings(Dm::current().settings());
    {
        const QSignalBlocker block(m_grid);
        int row = -1;
        for (const bills::CountRow& r : read.rows) {
            // Rows go into the free rows in order, skipping filled ones: with rows 0 and 2 taken,
            // the first two file rows land in rows 1 and 3.
            row = firstFreeRow(row + 1);
            if (row < 0)
                break;
            m_grid->setItem(row, 0, new QTableWidgetItem(r.barcode));
            auto* qty = new QTableWidgetItem(f.countText(r.qty));
            qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, 1, qty);
            // Storing the file line lets generate and the messages refer to where each row came
            // from in the file.
            m_fileLines[size_t(row)] = r.line;
        }
    }
    countRows();
    // Overflow lines build up across imports until clearGrid empties them.
    m_beyond.insert(m_beyond.end(), read.beyond.begin(), read.beyond.end());
    QStringList said;
    // On a read error the rows before the faulty line are already placed, so the message gives
    // both the error and how many rows were imported.
    if (!read.ok())
        said << read.error << QStringLiteral("此行之前的%1行数据已导入。").arg(read.rows.size());
    if (!read.beyond.empty())
        said << QStringLiteral("表格最多%1行，文件中还有%2行数据没有导入（从第%3行起）。")
                    .arg(bills::kCountRowsMax)
                    .arg(read.beyond.size())
                    .arg(read.beyond.front());
    if (!said.isEmpty())
        ShowWarning(said.join(QLatin1Char('\n')));
}

void CountImportDialog::clearGrid()
{
    if (!AskYesNo(QStringLiteral("确定要清除表格中的数据吗？")))
        return;
    const QSignalBlocker block(m_grid);
    m_grid->clearContents();
    // Resets every row's origin to hand-typed, and drops the overflow list, along with the cell
    // contents.
    m_fileLines.assign(size_t(m_grid->rowCount()), 0);
    m_beyond.clear();
    m_lbCount->setText(QStringLiteral("0"));
}

void CountImportDialog::generate()
{
    std::vector<bills::CountRow> rows;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString barcode = cell(m_grid, r, 0);
        if (barcode.isEmpty())
            continue;
        // Checks stop at the first bad row and select its cell, so nothing is accepted until every
        // filled row passes.
        if (barcode.size() > bills::kCountBarcodeMax) {
            ShowTip(QStringLiteral("第%1行的条形码超过%2个字符").arg(r + 1).arg(bills::kCountBarcodeMax));
            m_grid->setCurrentCell(r, 0);
            return;
        }
        const std::optional<Decimal> qty = bills::countQuantity(cell(m_grid, r, 1));
        if (!qty) {
            ShowTip(QStringLiteral("第%1行的数量不是合法的数字").arg(r + 1));
            m_grid->setCurrentCell(r, 1);
            return;
        }
        const int line = m_fileLines[size_t(r)];
        rows.push_back({line > 0 ? line : r + 1, barcode, *qty});
    }
    if (rows.empty()) {
        ShowTip(QStringLiteral("请导入盘点机的TXT文件数据。"));
        return;
    }
    m_rows = std::move(rows);
    // m_flag is set only here, so isAccepted stays false after a close or rejection.
    m_flag = true;
    accept();
}

} // namespace hemu::ui
