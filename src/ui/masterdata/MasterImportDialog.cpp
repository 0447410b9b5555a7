/*
 * Builds the shared Excel import window from a Spec and runs its steps. Opening a workbook fills
 * the sheet combo, and choosing a sheet fills the preview and offers its columns to every mapping
 * combo. The import button then hands the sheet to the subclass through checkChoices and
 * importRows, and the subclass reads the user's choices through mapped, classId and the state
 * combo. m_book and m_sheet keep the open workbook and the current sheet between these steps, and
 * importRows receives whatever m_sheet holds, which stays empty until a sheet loads.
 */
#include "ui/masterdata/MasterImportDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/framework/ExcelWorkbook.h"
#include "core/framework/XlsWriter.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/masterdata/ClassSelectDialog.h"

namespace hemu::ui {

MasterImportDialog::MasterImportDialog(Spec spec, QWidget* parent) : QDialog(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(900, 600);

    auto* open = new QPushButton(QStringLiteral("打开要导入的EXCEL文件"), this);
    open->setObjectName(QStringLiteral("btnOpen"));
    auto* tmpl = new QPushButton(QStringLiteral("打开导入模板"), this);
    tmpl->setObjectName(QStringLiteral("btnTemplate"));
    auto* help = new QPushButton(QStringLiteral("导入帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    auto* start = new QPushButton(QStringLiteral("开始导入"), this);
    start->setObjectName(QStringLiteral("btnImport"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // With auto-default off, Return does not press whichever of these buttons has focus.
    for (QPushButton* b : {open, tmpl, help, start, close})
        b->setAutoDefault(false);

    m_cbbSheet = new QComboBox(this);
    m_cbbSheet->setObjectName(QStringLiteral("cbbSheet"));
    m_cbbSheet->setMinimumWidth(150);
    auto* top = new QHBoxLayout;
    top->addWidget(open);
    top->addWidget(new QLabel(QStringLiteral("工作表"), this));
    top->addWidget(m_cbbSheet);
    top->addStretch();
    top->addWidget(tmpl);
    top->addWidget(help);

    auto* map = new QGridLayout;
    m_map = map;
    for (int i = 0; i < m_spec.captions.size(); ++i) {
        // Mapping fields run four to a row, each taking a label column and a combo column. Caption
        // i goes to row i / 4 and column (i % 4) * 2, so i = 5 lands in row 1 with its label in
        // column 2 and its combo in column 3.
        map->addWidget(new QLabel(m_spec.captions[i], this), i / 4, (i % 4) * 2);
        auto* c = new QComboBox(this);
        // The object name comes from comboNames at the same index; value() yields an empty name
        // when comboNames is shorter.
        c->setObjectName(m_spec.comboNames.value(i));
        c->setEditable(false);
        c->setMinimumWidth(120);
        map->addWidget(c, i / 4, (i % 4) * 2 + 1);
    }
    m_cbbClass = new QLineEdit(this);
    m_cbbClass->setObjectName(m_spec.classEditName);
    m_cbbClass->setReadOnly(true);
    // The class edit is set only when the class dialog returns a non-empty class, so cancelling
    // keeps the earlier choice.
    connect(m_cbbClass->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                  QLineEdit::TrailingPosition),
            &QAction::triggered, this, [this] {
                const QString cls = ClassSelectDialog::showMe(m_spec.classTable, this);
                if (!cls.isEmpty())
                    m_cbbClass->setText(cls);
            });
    m_cbbState = new QComboBox(this);
    m_cbbState->setObjectName(m_spec.stateComboName);
    // The leading empty item stands for no state chosen.
    m_cbbState->addItem(QString());
    m_cbbState->addItems(m_spec.stateItems);
    // The class and state row goes below the mapping rows, and (size + 3) / 4 is the number of
    // rows they use: 5 captions use rows 0 and 1, so last is 2.
    const int last = (int(m_spec.captions.size()) + 3) / 4;
    map->addWidget(new QLabel(m_spec.classCaption, this), last, 0);
    map->addWidget(m_cbbClass, last, 1);
    map->addWidget(new QLabel(m_spec.stateCaption, this), last, 2);
    map->addWidget(m_cbbState, last, 3);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);

    auto* note = new QLabel(
        QStringLiteral("可导入Excel 97-2003工作簿(.xls)和Excel工作簿(.xlsx)；第一行为列名。"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note);
    bottom->addStretch();
    bottom->addWidget(start);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(map);
    layout->addLayout(bottom);

    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = FileDialogs::openFileName(this, QStringLiteral("打开要导入的EXCEL文件"),
                                                       m_spec.fileFilter, AppPaths::excelDir());
        if (!path.isEmpty())
            openFile(path);
    });
    connect(tmpl, &QPushButton::clicked, this, &MasterImportDialog::openTemplate);
    connect(help, &QPushButton::clicked, this, [this] { ShowNotice(m_spec.help); });
    connect(m_cbbSheet, &QComboBox::textActivated, this, &MasterImportDialog::loadSheet);
    connect(start, &QPushButton::clicked, this, [this] { startImport(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    installFormBehaviour(this);
}

MasterImportDialog::~MasterImportDialog() = default;

QComboBox* MasterImportDialog::mappingCombo(const QString& objectName) const
{
    return findChild<QComboBox*>(objectName);
}

void MasterImportDialog::openTemplate()
{
    // When the template is not found in the Excel folder, the folder is created and the Spec's
    // template table is written there as Sheet1. Only then is the file handed to the system to
    // open. A write error is shown and nothing is opened.
    const QString path = AppPaths::findIgnoringCase(AppPaths::excelDir(), m_spec.templateFile);
    if (!QFileInfo::exists(path)) {
        QString error;
        QDir().mkpath(AppPaths::excelDir());
        if (!core::XlsWriter::write(path, QStringLiteral("Sheet1"), m_spec.templateTable, &error)) {
            ShowError(QStringLiteral("错误，") + error);
            return;
        }
    }
    FileDialogs::openWithShell(path);
}

bool MasterImportDialog::openFile(const QString& path)
{
    try {
        // Opening throws on failure. Nothing is replaced before the new workbook opens, so after
        // the error the previous workbook, sheet list and preview stay as they were.
        m_book = std::make_unique<core::ExcelWorkbook>(core::ExcelWorkbook::open(path));
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("错误，") + QString::fromUtf8(e.what()));
        return false;
    }
    m_cbbSheet->clear();
    m_cbbSheet->addItems(m_book->sheetNames());
    // A workbook without sheets leaves the combo empty and loads no sheet.
    if (m_cbbSheet->count() > 0)
        loadSheet(m_cbbSheet->itemText(0));
    return true;
}

void MasterImportDialog::loadSheet(const QString& name)
{
    if (!m_book)
        return;
    try {
        m_sheet = m_book->sheet(name);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("错误，") + QString::fromUtf8(e.what()));
        return;
    }
    // clear() drops the items and the header labels, and the column and row counts are set again
    // right after.
    m_grid->clear();
    m_grid->setColumnCount(int(m_sheet.columns.size()));
    m_grid->setHorizontalHeaderLabels(m_sheet.columns);
    // A preview: the import itself reads every row of the sheet.
    const int shown = std::min<int>(int(m_sheet.rows.size()), 1000);
    m_grid->setRowCount(shown);
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < m_sheet.columns.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(m_sheet.cell(r, c)));
    m_grid->resizeColumnsToContents();
    // Every mapping combo is rebuilt for each sheet, so loading another sheet discards the
    // previous mapping.
    for (int i = 0; i < m_spec.comboNames.size(); ++i) {
        QComboBox* c = mappingCombo(m_spec.comboNames[i]);
        c->clear();
        c->addItem(QString());
        c->addItems(m_sheet.columns);
        // Columns named like the combo are mapped already; the user may change any of them.
        int at = m_sheet.columnIndex(m_spec.captions.value(i));
        if (at < 0 && !m_spec.altCaptions.value(i).isEmpty())
            at = m_sheet.columnIndex(m_spec.altCaptions.value(i));
        if (at >= 0)
            c->setCurrentIndex(at + 1);
    }
}

int MasterImportDialog::mapped(int i) const
{
    const QComboBox* c = mappingCombo(m_spec.comboNames.value(i));
    // Item 0 is the empty choice, so combo item k maps to sheet column k - 1. The empty item or an
    // unknown combo name gives -1.
    return c && c->currentIndex() > 0 ? c->currentIndex() - 1 : -1;
}

int MasterImportDialog::classId() const
{
    // Takes the class text before ")", trims it and reads it as an integer; toInt gives 0 when
    // that part is not a number, as with an empty edit.
    return TextBefore(m_cbbClass->text(), QStringLiteral(")")).trimmed().toInt();
}

bool MasterImportDialog::missing(QComboBox* combo, const QString& message)
{
    ShowWarning(message);
    // A null combo shows only the warning.
    if (combo)
        combo->showPopup();
    return false;
}

bool MasterImportDialog::startImport()
{
    if (!checkChoices())
        return false;
    core::ImportOutcome r;
    {
        // The progress scope lasts only for the import call; the block ends it before any outcome
        // message is shown.
        ProgressScope progress(m_spec.progressText);
        r = importRows(m_sheet);
    }
    switch (r.kind) {
    case core::MessageKind::Tip:
        ShowTip(r.message);
        break;
    case core::MessageKind::Warning:
        ShowWarning(r.message);
        break;
    case core::MessageKind::Error:
        ShowError(r.message);
        break;
    case core::MessageKind::Notice:
        ShowNotice(r.message);
        break;
    }
    // The dialog is accepted after the outcome even when r.ok is false, so only the return value
    // tells whether the import succeeded.
    accept();
    return r.ok;
}

} // namespace hemu::ui
