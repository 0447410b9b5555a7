// ReportDesignerDialog: the page-setup dialog.
#include "ui/printing/ReportDesignerDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include "ui/printing/ReportDesignerParts.h"

namespace hemu::ui {

using printing::ReportTemplate;
using namespace designer_detail;

// Opens a modal dialog prefilled from m_tpl.page and m_tpl.font. On OK, every value is written
// back through apply in one change labelled as page setup; on Cancel the template is left
// untouched.
void ReportDesignerDialog::pageSetup()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmPageSetup"));
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    auto* form = new QFormLayout(&dialog);
    // Paper sizes and margins use the same helper with different second arguments: 5000 for width
    // and height, 500 for each margin.
    auto* width = mmSpin(&dialog, 5000);
    auto* height = mmSpin(&dialog, 5000);
    auto* landscape = new QCheckBox(QStringLiteral("横向打印"), &dialog);
    auto* left = mmSpin(&dialog, 500);
    auto* top = mmSpin(&dialog, 500);
    auto* right = mmSpin(&dialog, 500);
    auto* bottom = mmSpin(&dialog, 500);
    auto* rows = new QSpinBox(&dialog);
    rows->setRange(0, 1000);
    // At the minimum of 0, the spin box shows the special text instead of a number, so 0 is the
    // automatic setting.
    rows->setSpecialValueText(QStringLiteral("自动"));
    auto* fill = new QCheckBox(QStringLiteral("末页用空行补足"), &dialog);
    auto* font = new QFontComboBox(&dialog);
    auto* size = new QDoubleSpinBox(&dialog);
    // The default font size is limited to 4 through 72.
    size->setRange(4, 72);
    const printing::PageSetup& p = m_tpl.page;
    width->setValue(p.width);
    height->setValue(p.height);
    landscape->setChecked(p.landscape);
    left->setValue(p.marginLeft);
    top->setValue(p.marginTop);
    right->setValue(p.marginRight);
    bottom->setValue(p.marginBottom);
    rows->setValue(p.rowsPerPage);
    fill->setChecked(p.fillEmptyRows);
    // Only the family is carried into the combo box; the size is edited separately in the spin box
    // below.
    font->setCurrentFont(QFont(m_tpl.font.family));
    size->setValue(m_tpl.font.size);
    form->addRow(QStringLiteral("纸张宽度"), width);
    form->addRow(QStringLiteral("纸张高度"), height);
    form->addRow(QString(), landscape);
    form->addRow(QStringLiteral("左边距"), left);
    form->addRow(QStringLiteral("上边距"), top);
    form->addRow(QStringLiteral("右边距"), right);
    form->addRow(QStringLiteral("下边距"), bottom);
    form->addRow(QStringLiteral("每页明细行数"), rows);
    form->addRow(QString(), fill);
    form->addRow(QStringLiteral("默认字体"), font);
    form->addRow(QStringLiteral("默认字号"), size);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // exec blocks until the dialog closes. Any result other than Accepted leaves the template
    // unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    apply(
        [&](ReportTemplate& t) {
            // All eleven values are read from the dialog's widgets at the moment apply invokes
            // this lambda.
            t.page.width = width->value();
            t.page.height = height->value();
            t.page.landscape = landscape->isChecked();
            t.page.marginLeft = left->value();
            t.page.marginTop = top->value();
            t.page.marginRight = right->value();
            t.page.marginBottom = bottom->value();
            // A value of 0 here is the one the spin box labels as automatic.
            t.page.rowsPerPage = rows->value();
            t.page.fillEmptyRows = fill->isChecked();
            // Only the family of the chosen font is stored; its point size is ignored in favour of
            // the size spin box.
            t.font.family = font->currentFont().family();
            t.font.size = size->value();
        },
        QStringLiteral("页面设置"));
}

} // namespace hemu::ui
