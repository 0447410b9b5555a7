#include "ui/masterdata/GoodsImportDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/framework/ExcelWorkbook.h"
#include "data/Dm.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/FormBehaviour.h"
#include "ui/masterdata/ClassSelectDialog.h"

namespace hemu::ui {
namespace {

const char* const kMappingNames[] = {"cbbSpCode", "cbbSpSn",       "cbbSpName",    "cbbSpKg",
                                     "cbbSpDw",   "cbbSpOutPrice", "cbbSpInPrice", "cbbSpNote",
                                     "cbbPinPai", "cbbColor",      "cbbHI",        "cbbLOW"};

/// A combo box listing the sheet's columns; typing is ignored.
QComboBox* mappingBox(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setMinimumWidth(120);
    return c;
}

} // namespace

GoodsImportDialog::GoodsImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExcelToSp"));
    setWindowTitle(QStringLiteral("商品资料导入"));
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
    const QStringList captions = core::GoodsImportMapping::captions();
    for (int i = 0; i < captions.size(); ++i) {
        map->addWidget(new QLabel(captions[i], this), i / 4, (i % 4) * 2);
        map->addWidget(mappingBox(this, QString::fromUtf8(kMappingNames[i])), i / 4, (i % 4) * 2 + 1);
    }
    m_cbbSpClass = new QLineEdit(this);
    m_cbbSpClass->setObjectName(QStringLiteral("cbbSpClass"));
    m_cbbSpClass->setReadOnly(true);
    connect(m_cbbSpClass->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                    QLineEdit::TrailingPosition),
            &QAction::triggered, this, [this] {
                const QString cls = ClassSelectDialog::showMe(QStringLiteral("ZlSpClass"), this);
                if (!cls.isEmpty())
                    m_cbbSpClass->setText(cls);
            });
    m_cbbSpState = new QComboBox(this);
    m_cbbSpState->setObjectName(QStringLiteral("cbbSpState"));
    m_cbbSpState->addItems({QString(), QStringLiteral("启用"), QStringLiteral("停用")});
    const int last = int(captions.size()) / 4;
    map->addWidget(new QLabel(QStringLiteral("所属类别"), this), last, 0);
    map->addWidget(m_cbbSpClass, last, 1);
    map->addWidget(new QLabel(QStringLiteral("使用状态"), this), last, 2);
    map->addWidget(m_cbbSpState, last, 3);

    for (int c = 1; c < 8; c += 2)
        map->setColumnStretch(c, 1);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);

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
                                                       QStringLiteral("EXCEL文件 (*.xls *.xlsx)"));
        if (!path.isEmpty())
            openFile(path);
    });
    connect(tmpl, &QPushButton::clicked, this, [] {
        QString path = AppPaths::excelDir() + QStringLiteral("商品资料模板.xls");
        if (!QFileInfo::exists(path))
            path = AppPaths::excelDir() + QStringLiteral("商品资料模板.xlsx");
        FileDialogs::openWithShell(path);
    });
    connect(help, &QPushButton::clicked, this, [] {
        ShowNotice(QStringLiteral(
            "点打开要导入的EXCEL文件按钮选择要导入的商品文件，\r\n格式必须按照模版中的格式设置，"
            "请选择“打开导入模板”按钮\r\n查看模版，其中商品编码，商品名称，所属类别，使用状态为"
            "必填项。\r\n请检查待导入的商品资料文件是否规范，商品编码具有唯一性，不能重复。"));
    });
    connect(m_cbbSheet, &QComboBox::textActivated, this, &GoodsImportDialog::loadSheet);
    connect(start, &QPushButton::clicked, this, [this] { startImport(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    installFormBehaviour(this);
}

GoodsImportDialog::~GoodsImportDialog() = default;

QComboBox* GoodsImportDialog::mappingCombo(const QString& objectName) const
{
    return findChild<QComboBox*>(objectName);
}

bool GoodsImportDialog::openFile(const QString& path)
{
    try {
        m_book = std::make_unique<core::ExcelWorkbook>(core::ExcelWorkbook::open(path));
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("错误，") + QString::fromUtf8(e.what()));
        return false;
    }
    m_cbbSheet->clear();
    m_cbbSheet->addItems(m_book->sheetNames());
    if (m_cbbSheet->count() > 0)
        loadSheet(m_cbbSheet->itemText(0));
    return true;
}

void GoodsImportDialog::loadSheet(const QString& name)
{
    if (!m_book)
        return;
    try {
        m_sheet = m_book->sheet(name);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("错误，") + QString::fromUtf8(e.what()));
        return;
    }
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
    for (const char* n : kMappingNames) {
        QComboBox* c = mappingCombo(QString::fromUtf8(n));
        c->clear();
        c->addItem(QString());
        c->addItems(m_sheet.columns);
    }
    // Columns named like the combos are mapped already; the user may change any of them.
    const QStringList captions = core::GoodsImportMapping::captions();
    for (int i = 0; i < captions.size(); ++i) {
        const int at = m_sheet.columnIndex(captions[i]);
        if (at >= 0)
            mappingCombo(QString::fromUtf8(kMappingNames[i]))->setCurrentIndex(at + 1);
    }
}

core::GoodsImportMapping GoodsImportDialog::mapping() const
{
    core::GoodsImportMapping m;
    int* targets[] = {&m.code,    &m.sn,   &m.name,   &m.kg,    &m.dw, &m.outPrice,
                      &m.inPrice, &m.note, &m.pinPai, &m.color, &m.hi, &m.low};
    for (int i = 0; i < 12; ++i) {
        const QComboBox* c = mappingCombo(QString::fromUtf8(kMappingNames[i]));
        *targets[i] = c->currentIndex() > 0 ? c->currentIndex() - 1 : -1;
    }
    return m;
}

bool GoodsImportDialog::startImport()
{
    const core::GoodsImportMapping m = mapping();
    if (m.code < 0) {
        ShowWarning(QStringLiteral("请选择商品编码对应的EXCEL列。"));
        mappingCombo(QStringLiteral("cbbSpCode"))->showPopup();
        return false;
    }
    if (m.name < 0) {
        ShowWarning(QStringLiteral("请选择商品名称对应的EXCEL列。"));
        mappingCombo(QStringLiteral("cbbSpName"))->showPopup();
        return false;
    }
    if (m_cbbSpClass->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择本次导入的分类，如没有选择，请新建好对应的分类再导。"));
        return false;
    }
    if (m_cbbSpState->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择商品的使用状态。"));
        m_cbbSpState->showPopup();
        return false;
    }
    const int classId = TextBefore(m_cbbSpClass->text(), QStringLiteral(")")).toInt();
    core::GoodsImportResult r;
    {
        ProgressScope progress(QStringLiteral("正在导入商品资料，请稍等..."));
        r = core::GoodsService(Dm::current())
                .importSheet(m_sheet, m, classId, m_cbbSpState->currentText() == QStringLiteral("启用"),
                             Dm::current().userName);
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
    accept();
    return r.ok;
}

} // namespace hemu::ui
