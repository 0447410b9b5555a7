/*
 * Builds the goods edit form and moves one goods record between its widgets and core::Goods. It
 * lays out its own grid through addEdit, which takes labels from the open list's column titles and
 * limits each edit with its ZLSPINFO column. loadRecord disables the code and shows 修改编码, whose
 * editCode renames the record at once through askRename and closes the dialog. checkInput checks
 * the fields itself, fills empty numbers with zero and rejects text that is no number. It then
 * runs GoodsService::check and asks before a disabled item is saved.
 */
#include "ui/masterdata/GoodsEditDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "common/Decimal.h"
#include "common/Messenger.h"
#include "common/PinYinInitials.h"
#include "common/TextUtil.h"
#include "core/masterdata/GoodsService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/EditDialogSteps.h"
#include "ui/masterdata/MasterEditForm.h"
#include "ui/masterdata/TypeListDialog.h"

namespace hemu::ui {
namespace {

// Maps the goods service's own rename results onto core::RenameResult for askRename; CodeExists
// becomes Exists.
core::RenameResult asRenameResult(core::GoodsService::RenameResult r)
{
    switch (r) {
    case core::GoodsService::RenameResult::CodeExists:
        return core::RenameResult::Exists;
    case core::GoodsService::RenameResult::Blank:
        return core::RenameResult::Blank;
    case core::GoodsService::RenameResult::NotFound:
        return core::RenameResult::NotFound;
    case core::GoodsService::RenameResult::Renamed:
        break;
    }
    // Renamed, and any value the switch does not list, ends here as Renamed.
    return core::RenameResult::Renamed;
}

} // namespace

GoodsEditDialog::GoodsEditDialog(QWidget* parent, const DataGrid* listGrid)
    : BaseInputDialog(parent), m_listGrid(listGrid)
{
    setObjectName(QStringLiteral("frmEditSp"));
    // addEdit fetches this layout back through formArea()->layout(), so it has to be installed
    // before the first addEdit.
    auto* grid = new QGridLayout(formArea());
    grid->setHorizontalSpacing(8);
    // Columns 1 and 3 hold the edits and take the spare width; columns 0 and 2 hold the labels.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    QLineEdit* code =
        addEdit(QStringLiteral("edtCode"), QStringLiteral("商品编码"), QStringLiteral("spcode"), 0, 0);
    setCodeEdit(code);
    m_btnAutoCode = new QCheckBox(QStringLiteral("自动编码"), formArea());
    m_btnAutoCode->setObjectName(QStringLiteral("btnAutoCode"));
    m_btnEditCode = new QPushButton(QStringLiteral("修改编码"), formArea());
    m_btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
    m_btnEditCode->setAutoDefault(false);
    // 修改编码 is shown by loadRecord for an existing record and hidden again by fillDefaults.
    m_btnEditCode->hide();
    auto* codeTools = new QHBoxLayout;
    codeTools->addWidget(m_btnAutoCode);
    codeTools->addWidget(m_btnEditCode);
    codeTools->addStretch();
    grid->addLayout(codeTools, 0, 2, 1, 2);

    addEdit(QStringLiteral("edtName"), QStringLiteral("商品名称"), QStringLiteral("spname"), 1, 0);
    addEdit(QStringLiteral("edtSn"), QStringLiteral("条形码"), QStringLiteral("SpSn"), 1, 2);
    QLineEdit* cls = addEdit(QStringLiteral("cbbCls"), QStringLiteral("所属类别"), QString(), 2, 0);
    // The class edit is read-only, so the class comes from the tree through pickClass.
    cls->setReadOnly(true);
    connect(
        cls->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition),
        &QAction::triggered, this, &GoodsEditDialog::pickClass);

    auto* stateLabel = new QLabel(QStringLiteral("使用状态 "), formArea());
    stateLabel->setObjectName(QStringLiteral("lblSpState"));
    m_cbbState = new QComboBox(formArea());
    m_cbbState->setObjectName(QStringLiteral("cbbState"));
    m_cbbState->addItems({QStringLiteral("停用"), QStringLiteral("启用")});
    // Index 1 is 启用, so a new item starts enabled.
    m_cbbState->setCurrentIndex(1);
    grid->addWidget(stateLabel, 2, 2);
    grid->addWidget(m_cbbState, 2, 3);

    const struct
    {
        const char* name;
        const char* label;
        const char* field;
        // type is handed to TypeListDialog::showMe to choose which list is offered for that field.
        int type;
    } typed[] = {{"edtKG", "商品规格", "spkg", 3},
                 {"edtPinPai", "品牌名称", "sppinpai", 2},
                 {"edtColor", "商品颜色", "spcolor", 1},
                 {"edtDW", "计量单位", "spdw", 6}};
    // Fields go two per row, column 0 then column 2: 商品规格 and 品牌名称 on row 3, 商品颜色 and 计量单位 on row
    // 4.
    int row = 3;
    int col = 0;
    for (const auto& t : typed) {
        QLineEdit* e = addEdit(QString::fromUtf8(t.name), QString::fromUtf8(t.label),
                               QString::fromUtf8(t.field), row, col);
        const int type = t.type;
        connect(
            e->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), QLineEdit::TrailingPosition),
            &QAction::triggered, this, [this, e, type] { pickType(e, type); });
        // col alternates 0, 2, 0, and row moves on each time col returns to 0.
        col = col == 0 ? 2 : 0;
        row += col == 0 ? 1 : 0;
    }
    const struct
    {
        const char* name;
        const char* label;
        const char* field;
    } numbers[] = {{"edtInPrice", "成本单价", "SpinPrice"},
                   {"edtOutPrice", "送货单价", "SpOutPrice"},
                   {"edtHi", "库存上限", "SpHI"},
                   {"edtLow", "库存下限", "SpLow"}};
    // One validator serves all four number edits and lets through only digits and dots, so signs
    // cannot be typed. Text such as "1.2.3" still passes here and is left to the parse in
    // checkInput.
    auto* numberOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    for (const auto& n : numbers) {
        QLineEdit* e = addEdit(QString::fromUtf8(n.name), QString::fromUtf8(n.label),
                               QString::fromUtf8(n.field), row, col);
        e->setValidator(numberOnly);
        e->setAlignment(Qt::AlignRight);
        col = col == 0 ? 2 : 0;
        row += col == 0 ? 1 : 0;
    }
    // From row 3, the eight edits above fill rows 3 to 6, which leaves row 7 for the pinyin code
    // and row 8 for the note.
    addEdit(QStringLiteral("edtIMCode"), QStringLiteral("拼音简码"), QStringLiteral("imcode"), row, 0);
    ++row;
    QLineEdit* note =
        addEdit(QStringLiteral("edtRemark"), QStringLiteral("备注"), QStringLiteral("SpNote"), row, 0);
    // The note is moved so it spans columns 1 to 3 instead of the single column addEdit gave it.
    grid->removeWidget(note);
    grid->addWidget(note, row, 1, 1, 3);

    // textChanged also fires on setText, unlike textEdited, so any name set by code rewrites the
    // pinyin code as well.
    connect(edit(QStringLiteral("edtName")), &QLineEdit::textChanged, this, [this](const QString& name) {
        edit(QStringLiteral("edtIMCode"))->setText(PinYinInitials(name));
    });
    connect(m_btnAutoCode, &QCheckBox::clicked, this, &GoodsEditDialog::autoCodeClicked);
    connect(m_btnEditCode, &QPushButton::clicked, this, &GoodsEditDialog::editCode);
    resize(620, 380);
}

QLineEdit* GoodsEditDialog::addEdit(const QString& name, const QString& label, const QString& field, int row,
                                    int col)
{
    // The cast relies on the constructor having installed a QGridLayout on formArea.
    auto* grid = static_cast<QGridLayout*>(formArea()->layout());
    QString caption = label;
    // Custom captions of the open list carry over to the labels.
    if (m_listGrid && !field.isEmpty()) {
        // A negative index means the list has no such column; a blank title keeps the built-in
        // label.
        const int c = m_listGrid->columnOf(field);
        if (c >= 0 && !m_listGrid->titleOf(c).trimmed().isEmpty())
            caption = m_listGrid->titleOf(c).trimmed();
    }
    auto* l = new QLabel(caption, formArea());
    // The label is "lbl" plus the edit's name without its first three letters, e.g. edtInPrice
    // gets lblInPrice; checkInput finds labels by this name.
    l->setObjectName(QStringLiteral("lbl") + name.mid(3));
    auto* e = new QLineEdit(formArea());
    e->setObjectName(name);
    limitToColumn(e, QStringLiteral("ZLSPINFO"), field);
    grid->addWidget(l, row, col);
    grid->addWidget(e, row, col + 1);
    return e;
}

QLineEdit* GoodsEditDialog::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

void GoodsEditDialog::pickType(QLineEdit* e, int type)
{
    const QString name = TypeListDialog::showMe(type, this);
    if (!name.isEmpty())
        e->setText(name);
}

void GoodsEditDialog::pickClass()
{
    const QString cls = ClassSelectDialog::showMe(QStringLiteral("ZlSpClass"), this);
    if (!cls.isEmpty())
        edit(QStringLiteral("cbbCls"))->setText(cls);
}

void GoodsEditDialog::fillDefaults()
{
    m_cbbState->setCurrentIndex(1);
    // A new record has no stored code to rename, so 修改编码 is hidden.
    m_btnEditCode->hide();
    startCode(m_btnAutoCode, edit(QStringLiteral("edtCode")), edit(QStringLiteral("edtName")),
              Dm::current().settings().AutoSpCode, [] {
                  return Dm::current().getAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"),
                                                   QStringLiteral("S"));
              });
}

void GoodsEditDialog::autoCodeClicked(bool on)
{
    switchAutoCode(edit(QStringLiteral("edtCode")), QStringLiteral("AutoSpCode"), on, [] {
        return Dm::current().getAutoCode(QStringLiteral("ZlSpInfo"), QStringLiteral("SpCode"),
                                         QStringLiteral("S"));
    });
}

void GoodsEditDialog::loadRecord(const QString& code)
{
    m_btnAutoCode->setEnabled(false);
    m_btnEditCode->show();
    // For an existing record the code cannot be typed over; it changes only through 修改编码.
    edit(QStringLiteral("edtCode"))->setEnabled(false);
    const auto g = core::GoodsService(Dm::current()).find(code);
    if (!g)
        return;
    m_loadedCode = g->code;
    const Settings& s = Dm::current().settings();
    edit(QStringLiteral("edtCode"))->setText(g->code);
    edit(QStringLiteral("edtName"))->setText(g->name);
    edit(QStringLiteral("edtSn"))->setText(g->sn);
    const QString cls = Dm::current().getZlClassCodeAndName(QStringLiteral("ZlSpClass"), g->classId);
    edit(QStringLiteral("cbbCls"))
        ->setText(cls.isEmpty() && g->classId > 0 ? QString::number(g->classId) + QLatin1Char(')') : cls);
    edit(QStringLiteral("edtKG"))->setText(g->kg);
    edit(QStringLiteral("edtPinPai"))->setText(g->pinPai);
    edit(QStringLiteral("edtColor"))->setText(g->color);
    edit(QStringLiteral("edtDW"))->setText(g->dw);
    // The items are 停用 then 启用, so true maps to index 1.
    m_cbbState->setCurrentIndex(g->state ? 1 : 0);
    // Prices use the PriceSet format and stock limits use CountSet, matching the zero fill in
    // checkInput.
    edit(QStringLiteral("edtInPrice"))->setText(formatNumber(g->inPrice, s.PriceSet));
    edit(QStringLiteral("edtOutPrice"))->setText(formatNumber(g->outPrice, s.PriceSet));
    edit(QStringLiteral("edtHi"))->setText(formatNumber(g->hi, s.CountSet));
    edit(QStringLiteral("edtLow"))->setText(formatNumber(g->low, s.CountSet));
    edit(QStringLiteral("edtIMCode"))->setText(g->imCode); // after the name, which rewrote it
    edit(QStringLiteral("edtRemark"))->setText(g->note);
    edit(QStringLiteral("edtName"))->setFocus();
}

core::Goods GoodsEditDialog::collect() const
{
    core::Goods g;
    g.code = edit(QStringLiteral("edtCode"))->text().trimmed();
    // Only the code and the pinyin code are trimmed; the other texts are stored as typed.
    g.name = edit(QStringLiteral("edtName"))->text();
    g.sn = edit(QStringLiteral("edtSn"))->text();
    g.classId = TextBefore(edit(QStringLiteral("cbbCls"))->text(), QStringLiteral(")")).trimmed().toInt();
    g.kg = edit(QStringLiteral("edtKG"))->text();
    g.pinPai = edit(QStringLiteral("edtPinPai"))->text();
    g.color = edit(QStringLiteral("edtColor"))->text();
    g.dw = edit(QStringLiteral("edtDW"))->text();
    g.inPrice = Decimal::fromString(edit(QStringLiteral("edtInPrice"))->text());
    g.outPrice = Decimal::fromString(edit(QStringLiteral("edtOutPrice"))->text());
    g.hi = Decimal::fromString(edit(QStringLiteral("edtHi"))->text());
    g.low = Decimal::fromString(edit(QStringLiteral("edtLow"))->text());
    g.note = edit(QStringLiteral("edtRemark"))->text();
    // Any text but 启用 counts as disabled.
    g.state = m_cbbState->currentText() == QStringLiteral("启用");
    g.imCode = edit(QStringLiteral("edtIMCode"))->text().trimmed();
    return g;
}

bool GoodsEditDialog::checkInput()
{
    QLineEdit* code = edit(QStringLiteral("edtCode"));
    // The field checks stop at the first failure and put the user on that field.
    if (code->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("商品编码不能为空。"));
        // An automatic code leaves the edit disabled, and a disabled edit cannot take the focus.
        if (code->isEnabled())
            code->setFocus();
        return false;
    }
    if (edit(QStringLiteral("edtName"))->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("商品名称不能为空。"));
        edit(QStringLiteral("edtName"))->setFocus();
        return false;
    }
    if (edit(QStringLiteral("cbbCls"))->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("该商品所属类别不能为空。"));
        edit(QStringLiteral("cbbCls"))->setFocus();
        return false;
    }
    if (m_cbbState->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("使用状态不能为空。"));
        m_cbbState->showPopup();
        return false;
    }
    const Settings& s = Dm::current().settings();
    // An empty number becomes a formatted zero, so it passes the parse below and is saved as 0.
    for (const char* n : {"edtInPrice", "edtOutPrice"})
        if (edit(QString::fromUtf8(n))->text().trimmed().isEmpty())
            edit(QString::fromUtf8(n))->setText(formatNumber(Decimal(), s.PriceSet));
    for (const char* n : {"edtHi", "edtLow"})
        if (edit(QString::fromUtf8(n))->text().trimmed().isEmpty())
            edit(QString::fromUtf8(n))->setText(formatNumber(Decimal(), s.CountSet));
    // Text that is no number would otherwise be saved as 0.
    for (const char* n : {"edtInPrice", "edtOutPrice", "edtHi", "edtLow"}) {
        QLineEdit* e = edit(QString::fromUtf8(n));
        if (!Decimal::parse(e->text())) {
            // The label is found through addEdit's "lbl" naming, e.g. edtHi gives lblHi, so the
            // warning names the field by its shown caption.
            const auto* label = findChild<QLabel*>(QStringLiteral("lbl") + QString::fromUtf8(n).mid(3));
            ShowWarning(QStringLiteral("%1“%2”不是有效的数值。")
                            .arg(label ? label->text().trimmed() : QString(), e->text()));
            e->setFocus();
            e->selectAll();
            return false;
        }
    }
    // The service check sees the values after the zero fill above.
    const core::Goods g = collect();
    const auto fault = core::GoodsService(Dm::current()).check(g, opt() == New, m_btnAutoCode->isChecked());
    if (fault) {
        ShowWarning(fault->message);
        using F = core::GoodsFault::Field;
        if (fault->field == F::Code) {
            code->setFocus();
            code->selectAll();
        } else if (fault->field == F::Name) {
            edit(QStringLiteral("edtName"))->setFocus();
        } else if (fault->field == F::Kg) {
            edit(QStringLiteral("edtKG"))->setFocus();
        } else if (fault->field == F::Class) {
            edit(QStringLiteral("cbbCls"))->setFocus();
        } else if (QLineEdit* e = fault->field == F::Text ? edit(fault->edit) : nullptr) {
            e->setFocus();
            e->selectAll();
        }
        return false;
    }
    // A disabled item needs a yes to be saved; answering no cancels the save and keeps the inputs.
    if (!g.state && !AskYesNo(QStringLiteral(
                        "是否真的要停用该商品资料？停用后将不能在业务单据中使用本商品资料，继续吗？")))
        return false;
    return true;
}

bool GoodsEditDialog::saveNewRecord()
{
    try {
        m_savedCode = core::GoodsService(Dm::current())
                          .insert(collect(), m_btnAutoCode->isChecked(), Dm::current().userName);
        // The stored code, which may be an automatic one, replaces what the edit showed.
        edit(QStringLiteral("edtCode"))->setText(m_savedCode);
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    } catch (const std::runtime_error&) {
        return false; // no automatic code: the tip was shown already
    }
    return true;
}

bool GoodsEditDialog::saveEditedRecord()
{
    return writeOrWarn([this] {
        core::Goods g = collect();
        // The update is keyed by the code the record was loaded with, falling back to the edit's
        // code when none was loaded.
        g.code = m_loadedCode.isEmpty() ? g.code : m_loadedCode;
        core::GoodsService(Dm::current()).update(g, Dm::current().userName);
        // m_savedCode is set only when update returns; a throw goes to writeOrWarn before this
        // line.
        m_savedCode = g.code;
    });
}

void GoodsEditDialog::editCode()
{
    const auto renamed =
        askRename(QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"),
                  QStringLiteral("系统已存在该编码，请输入另一个。"), [this](const QString& to) {
                      // The old code is read from the edit, which loadRecord filled and disabled.
                      const QString old = edit(QStringLiteral("edtCode"))->text().trimmed();
                      return asRenameResult(core::GoodsService(Dm::current()).renameCode(old, to));
                  });
    if (!renamed)
        return;
    edit(QStringLiteral("edtCode"))->setText(*renamed);
    // The saved and loaded codes follow the rename, so the caller and any later save see the new
    // code.
    m_savedCode = *renamed;
    m_loadedCode = *renamed;
    noteRenamed(*renamed);
    ShowTip(QStringLiteral("编码修改成功，刷新商品资料窗口将会看到已修改的编码。"));
    accept();
}

} // namespace hemu::ui
