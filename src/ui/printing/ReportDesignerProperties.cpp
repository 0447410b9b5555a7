// ReportDesignerDialog: the property panel for the selected band and item.
#include "ui/printing/ReportDesignerDialog.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/printing/Barcode.h"
#include "ui/printing/ReportDesignerParts.h"

namespace hemu::ui {

using printing::BandType;
using printing::ItemKind;
using printing::ReportItem;
using printing::ReportTemplate;
using namespace designer_detail;

namespace designer_detail {

QDoubleSpinBox* mmSpin(QWidget* parent, double max)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setRange(0, max);
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}

} // namespace designer_detail

QWidget* ReportDesignerDialog::buildPropertyPanel()
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* panel = new QWidget(scroll);
    auto* outer = new QVBoxLayout(panel);

    m_bandProps = new QWidget(panel);
    auto* bandForm = new QFormLayout(m_bandProps);
    m_propBandHeight = mmSpin(m_bandProps, 1000);
    m_propBandHeight->setObjectName(QStringLiteral("propBandHeight"));
    m_propBandRepeat = new QCheckBox(QStringLiteral("每页都打印"), m_bandProps);
    m_propBandRepeat->setObjectName(QStringLiteral("propBandRepeat"));
    bandForm->addRow(QStringLiteral("区域高度"), m_propBandHeight);
    bandForm->addRow(QString(), m_propBandRepeat);
    connect(m_propBandHeight, &QDoubleSpinBox::editingFinished, this, [this] {
        if (m_updating || m_selBand < 0)
            return;
        const int b = m_selBand;
        const double h = m_propBandHeight->value();
        apply([b, h](ReportTemplate& t) { t.bands[static_cast<std::size_t>(b)].height = h; },
              QStringLiteral("区域高度"));
    });
    connect(m_propBandRepeat, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating || m_selBand < 0)
            return;
        const int b = m_selBand;
        apply([b, on](ReportTemplate& t) { t.bands[static_cast<std::size_t>(b)].repeatOnEveryPage = on; },
              QStringLiteral("每页打印"));
    });

    m_itemProps = new QWidget(panel);
    auto* form = new QFormLayout(m_itemProps);
    m_propKind = new QLabel(m_itemProps);
    m_propText = new QLineEdit(m_itemProps);
    m_propText->setObjectName(QStringLiteral("propText"));
    m_propText->setToolTip(QStringLiteral("文字中用 [ ] 括起表达式，例如：客户：[MasterDs.\"CUSNAME\"]"));
    m_propX = mmSpin(m_itemProps);
    m_propY = mmSpin(m_itemProps);
    m_propW = mmSpin(m_itemProps);
    m_propH = mmSpin(m_itemProps);
    m_propX->setObjectName(QStringLiteral("propX"));
    m_propY->setObjectName(QStringLiteral("propY"));
    m_propW->setObjectName(QStringLiteral("propW"));
    m_propH->setObjectName(QStringLiteral("propH"));
    m_propFont = new QFontComboBox(m_itemProps);
    m_propFont->setObjectName(QStringLiteral("propFont"));
    m_propSize = new QDoubleSpinBox(m_itemProps);
    m_propSize->setObjectName(QStringLiteral("propFontSize"));
    m_propSize->setRange(4, 72);
    m_propSize->setSingleStep(0.5);
    m_propBold = new QCheckBox(QStringLiteral("粗体"), m_itemProps);
    m_propItalic = new QCheckBox(QStringLiteral("斜体"), m_itemProps);
    m_propUnderline = new QCheckBox(QStringLiteral("下划线"), m_itemProps);
    m_propAlign = new QComboBox(m_itemProps);
    m_propAlign->setObjectName(QStringLiteral("propAlign"));
    m_propAlign->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    m_propVAlign = new QComboBox(m_itemProps);
    m_propVAlign->addItems({QStringLiteral("顶端"), QStringLiteral("中间"), QStringLiteral("底端")});
    m_propWrap = new QCheckBox(QStringLiteral("自动换行"), m_itemProps);
    const char* sides[4] = {"左", "上", "右", "下"};
    auto* borderRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_propBorder[i] = new QCheckBox(QString::fromUtf8(sides[i]), m_itemProps);
        borderRow->addWidget(m_propBorder[i]);
    }
    m_propBorderWidth = new QDoubleSpinBox(m_itemProps);
    m_propBorderWidth->setRange(0.1, 5);
    m_propBorderWidth->setSingleStep(0.1);
    m_propBorderWidth->setSuffix(QStringLiteral(" mm"));
    borderRow->addWidget(m_propBorderWidth);
    m_propFormat = new QComboBox(m_itemProps);
    m_propFormat->setObjectName(QStringLiteral("propFormat"));
    m_propFormat->setEditable(true);
    m_propFormat->addItems({QString(), QStringLiteral("money"), QStringLiteral("price"),
                            QStringLiteral("count"), QStringLiteral("0"), QStringLiteral("0.00"),
                            QStringLiteral("#,##0.00"), QStringLiteral("yyyy年mm月dd日")});
    m_propFormat->setToolTip(QStringLiteral("money/price/count 跟随系统设置的金额、单价、数量小数位"));
    m_propSymbology = new QComboBox(m_itemProps);
    m_propSymbology->addItems(printing::barcodeSymbologies());
    m_propShowText = new QCheckBox(QStringLiteral("条码下显示文字"), m_itemProps);

    form->addRow(QStringLiteral("对象类型"), m_propKind);
    form->addRow(QStringLiteral("文本/表达式"), m_propText);
    form->addRow(QStringLiteral("左边距"), m_propX);
    form->addRow(QStringLiteral("上边距"), m_propY);
    form->addRow(QStringLiteral("宽度"), m_propW);
    form->addRow(QStringLiteral("高度"), m_propH);
    form->addRow(QStringLiteral("字体"), m_propFont);
    form->addRow(QStringLiteral("字号"), m_propSize);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(m_propBold);
    styleRow->addWidget(m_propItalic);
    styleRow->addWidget(m_propUnderline);
    form->addRow(QStringLiteral("字形"), styleRow);
    form->addRow(QStringLiteral("水平对齐"), m_propAlign);
    form->addRow(QStringLiteral("垂直对齐"), m_propVAlign);
    form->addRow(QString(), m_propWrap);
    form->addRow(QStringLiteral("边框"), borderRow);
    form->addRow(QStringLiteral("数字格式"), m_propFormat);
    form->addRow(QStringLiteral("条码类型"), m_propSymbology);
    form->addRow(QString(), m_propShowText);

    const auto change = [this](auto fn, const QString& what) {
        if (m_updating)
            return;
        changeSelected(fn, what);
    };
    connect(m_propText, &QLineEdit::editingFinished, this, [this, change] {
        change([t = m_propText->text()](ReportItem& r) { r.text = t; }, QStringLiteral("修改文本"));
    });
    const auto geometry = [this] {
        if (m_updating || m_selBand < 0 || m_selItem < 0)
            return;
        setItemRect(m_selBand, m_selItem,
                    QRectF(m_propX->value(), m_propY->value(), m_propW->value(), m_propH->value()));
    };
    for (QDoubleSpinBox* sp : {m_propX, m_propY, m_propW, m_propH})
        connect(sp, &QDoubleSpinBox::editingFinished, this, geometry);
    connect(m_propFont, &QFontComboBox::currentFontChanged, this, [change](const QFont& f) {
        change([fam = f.family()](ReportItem& r) { r.font.family = fam; }, QStringLiteral("字体"));
    });
    connect(m_propSize, &QDoubleSpinBox::editingFinished, this, [this, change] {
        change([v = m_propSize->value()](ReportItem& r) { r.font.size = v; }, QStringLiteral("字号"));
    });
    connect(m_propBold, &QCheckBox::toggled, this,
            [change](bool on) { change([on](ReportItem& r) { r.font.bold = on; }, QStringLiteral("粗体")); });
    connect(m_propItalic, &QCheckBox::toggled, this, [change](bool on) {
        change([on](ReportItem& r) { r.font.italic = on; }, QStringLiteral("斜体"));
    });
    connect(m_propUnderline, &QCheckBox::toggled, this, [change](bool on) {
        change([on](ReportItem& r) { r.font.underline = on; }, QStringLiteral("下划线"));
    });
    connect(m_propAlign, &QComboBox::activated, this, [change](int i) {
        change([i](ReportItem& r) { r.align = static_cast<printing::HAlign>(i); }, QStringLiteral("对齐"));
    });
    connect(m_propVAlign, &QComboBox::activated, this, [change](int i) {
        change([i](ReportItem& r) { r.valign = static_cast<printing::VAlign>(i); }, QStringLiteral("对齐"));
    });
    connect(m_propWrap, &QCheckBox::toggled, this,
            [change](bool on) { change([on](ReportItem& r) { r.wordWrap = on; }, QStringLiteral("换行")); });
    for (int i = 0; i < 4; ++i) {
        connect(m_propBorder[i], &QCheckBox::toggled, this, [change, i](bool on) {
            change(
                [i, on](ReportItem& r) {
                    bool* side[4] = {&r.border.left, &r.border.top, &r.border.right, &r.border.bottom};
                    *side[i] = on;
                },
                QStringLiteral("边框"));
        });
    }
    connect(m_propBorderWidth, &QDoubleSpinBox::editingFinished, this, [this, change] {
        change(
            [v = m_propBorderWidth->value()](ReportItem& r) {
                r.border.width = v;
                r.lineWidth = v;
            },
            QStringLiteral("线宽"));
    });
    connect(m_propFormat, &QComboBox::currentTextChanged, this, [change](const QString& f) {
        change([f](ReportItem& r) { r.format = f.trimmed(); }, QStringLiteral("数字格式"));
    });
    connect(m_propSymbology, &QComboBox::activated, this, [this, change](int) {
        change([s = m_propSymbology->currentText()](ReportItem& r) { r.symbology = s; },
               QStringLiteral("条码类型"));
    });
    connect(m_propShowText, &QCheckBox::toggled, this, [change](bool on) {
        change([on](ReportItem& r) { r.showText = on; }, QStringLiteral("条码文字"));
    });

    auto* hint =
        new QLabel(QStringLiteral("提示：点击对象后可拖动位置，拖动右下角改变大小；方向键微调，Delete 删除。"
                                  "把左侧字段拖到区域上即可添加。"),
                   panel);
    hint->setWordWrap(true);
    outer->addWidget(m_bandProps);
    outer->addWidget(m_itemProps);
    outer->addWidget(hint);
    outer->addStretch();
    scroll->setWidget(panel);
    scroll->setMinimumWidth(280);
    return scroll;
}

void ReportDesignerDialog::fillProperties()
{
    if (!m_itemProps)
        return;
    m_updating = true;
    const bool hasBand = m_selBand >= 0 && m_selBand < static_cast<int>(m_tpl.bands.size());
    m_bandProps->setEnabled(hasBand);
    if (hasBand) {
        const printing::ReportBand& b = m_tpl.bands[static_cast<std::size_t>(m_selBand)];
        m_propBandHeight->setValue(b.height);
        m_propBandRepeat->setChecked(b.repeatOnEveryPage);
        m_propBandRepeat->setVisible(b.type == BandType::MasterHeader);
    }
    const bool hasItem = hasBand && m_selItem >= 0;
    m_itemProps->setEnabled(hasItem);
    if (hasItem) {
        const ReportItem& it =
            m_tpl.bands[static_cast<std::size_t>(m_selBand)].items[static_cast<std::size_t>(m_selItem)];
        const printing::FontSpec f = m_tpl.effectiveFont(it);
        m_propKind->setText(printing::itemKindCaption(it.kind));
        m_propText->setText(it.text);
        m_propX->setValue(it.rect.x());
        m_propY->setValue(it.rect.y());
        m_propW->setValue(it.rect.width());
        m_propH->setValue(it.rect.height());
        m_propFont->setCurrentFont(QFont(f.family));
        m_propSize->setValue(f.size);
        m_propBold->setChecked(it.font.bold);
        m_propItalic->setChecked(it.font.italic);
        m_propUnderline->setChecked(it.font.underline);
        m_propAlign->setCurrentIndex(static_cast<int>(it.align));
        m_propVAlign->setCurrentIndex(static_cast<int>(it.valign));
        m_propWrap->setChecked(it.wordWrap);
        const bool sides[4] = {it.border.left, it.border.top, it.border.right, it.border.bottom};
        for (int i = 0; i < 4; ++i)
            m_propBorder[i]->setChecked(sides[i]);
        m_propBorderWidth->setValue(it.kind == ItemKind::Line || it.kind == ItemKind::Rect ? it.lineWidth
                                                                                           : it.border.width);
        m_propFormat->setCurrentText(it.format);
        m_propSymbology->setCurrentText(it.symbology);
        m_propShowText->setChecked(it.showText);
        m_propSymbology->setEnabled(it.kind == ItemKind::Barcode);
        m_propShowText->setEnabled(it.kind == ItemKind::Barcode);
    } else {
        m_propKind->setText(hasBand ? QStringLiteral("（区域）") : QString());
        m_propText->clear();
    }
    m_updating = false;
}

} // namespace hemu::ui
