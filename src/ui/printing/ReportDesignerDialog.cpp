/*
 * Edits a copy of a report template in a graphics scene. Each band becomes a caption strip over a
 * white area, and each object becomes a DesignerItem that is a child of its area. Every model
 * change goes through apply, which pushes a before-and-after snapshot onto the undo stack and
 * calls setTemplate; setTemplate clamps the selection and rebuilds the scene and the property
 * panel. The selection is kept as indices into m_tpl.bands (m_selBand, m_selItem), and m_updating
 * silences selection signals while the scene changes. Drags come back through onChanged, and
 * clicks, drops and keys come through eventFilter.
 */
#include "ui/printing/ReportDesignerDialog.h"

#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/printing/Barcode.h"
#include "core/printing/ReportEngine.h"
#include "ui/framework/FileDialogs.h"
#include "ui/printing/DesignerItem.h"
#include "ui/printing/ReportDesignerParts.h"
#include "ui/printing/ReportPreviewDialog.h"

namespace hemu::ui {

using printing::BandType;
using printing::ItemKind;
using printing::ReportItem;
using printing::ReportTemplate;
using namespace designer_detail;

namespace {

// Height of the caption strip above each band; bandAt counts the strip as part of the band below
// it.
constexpr double kStrip = 18; // scene units of a band's caption strip
// Empty space after each band area; a point in this gap belongs to no band.
constexpr double kBandGap = 6;

// Rounds to the nearest half millimetre: 12.26 becomes 12.5, and 12.2 becomes 12.0.
double snap(double mm)
{
    return std::round(mm * 2.0) / 2.0;
}

/// An undo step holding the template before and after a change.
class SnapshotCommand final : public QUndoCommand
{
public:
    // Holds whole-template copies; undo and redo hand one of them to m_set, which replaces the
    // designer's template.
    SnapshotCommand(std::function<void(const ReportTemplate&)> set, ReportTemplate before,
                    ReportTemplate after, const QString& text)
        : QUndoCommand(text), m_set(std::move(set)), m_before(std::move(before)), m_after(std::move(after))
    {}
    void undo() override { m_set(m_before); }
    void redo() override
    {
        // The change is already in place when the command is pushed.
        if (m_first) {
            m_first = false;
            return;
        }
        // Later redos, after an undo, reinstall the after snapshot.
        m_set(m_after);
    }

private:
    std::function<void(const ReportTemplate&)> m_set;
    ReportTemplate m_before;
    ReportTemplate m_after;
    // QUndoStack::push calls redo at once; this flag turns that first call into a no-op.
    bool m_first = true;
};

} // namespace

ReportDesignerDialog::ReportDesignerDialog(ReportTemplate tpl, const printing::ReportData* boundData,
                                           QWidget* parent)
    : QDialog(parent), m_tpl(std::move(tpl))
{
    // Without bound data, m_data stays default-constructed and the preview runs on it.
    if (boundData)
        m_data = *boundData;
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(m_tpl.name));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1280, 820);
    // Kept for the discard action, which reinstalls it before rejecting so m_tpl holds the
    // template as it was opened.
    const ReportTemplate original = m_tpl;

    m_undo = new QUndoStack(this);
    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(QColor(0xd0, 0xd0, 0xd0));
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("designView"));
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view->setAcceptDrops(true);
    m_view->viewport()->setAcceptDrops(true);
    // The viewport filter handles mouse presses, drags and drops; the view filter handles key
    // presses. Both go to eventFilter.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    m_view->setRenderHint(QPainter::Antialiasing, true);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] { onSceneSelection(); });

    m_fields = makeFieldTree(this);
    m_fields->setObjectName(QStringLiteral("tvFields"));
    m_fields->setHeaderLabel(QStringLiteral("数据字段与变量（拖到报表上）"));
    m_fields->setDragEnabled(true);
    m_fields->setDragDropMode(QAbstractItemView::DragOnly);
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString expr = item->data(0, Qt::UserRole).toString();
        // Tree entries without an expression do nothing on double-click.
        if (expr.isEmpty())
            return;
        // Into the chosen text object, or as a new object on the chosen band.
        if (m_selBand >= 0 && m_selItem >= 0) {
            const ReportItem& it =
                m_tpl.bands[static_cast<std::size_t>(m_selBand)].items[static_cast<std::size_t>(m_selItem)];
            if (it.kind == ItemKind::Text || it.kind == ItemKind::PageNumber) {
                // Expressions not already starting with '[' are wrapped in brackets before they
                // are appended to the selected text.
                const QString add =
                    expr.startsWith(QLatin1Char('[')) ? expr : QLatin1Char('[') + expr + QLatin1Char(']');
                changeSelected([add](ReportItem& r) { r.text += add; }, QStringLiteral("插入字段"));
                return;
            }
        }
        const BandType band =
            m_selBand >= 0 ? m_tpl.bands[static_cast<std::size_t>(m_selBand)].type : BandType::Detail;
        // An expression starting with '[' becomes a Text object, anything else a Field object; it
        // goes at 2 mm, 0 mm on the selected band's type, or on Detail when no band is selected.
        addItem(band, expr.startsWith(QLatin1Char('[')) ? ItemKind::Text : ItemKind::Field, QPointF(2, 0),
                expr);
    });

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto act = [&](const char* name, const char* text, auto slot) {
        QAction* a = bar->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    act("actSave", "保存并关闭", [this] { accept(); });
    act("actDiscard", "放弃修改", [this, original] {
        setTemplate(original);
        reject();
    });
    act("actPreview", "预览", [this] { preview(); });
    bar->addSeparator();
    QAction* undoAct = act("actUndo", "撤销", [this] { undo(); });
    QAction* redoAct = act("actRedo", "重做", [this] { redo(); });
    undoAct->setShortcut(QKeySequence::Undo);
    redoAct->setShortcut(QKeySequence::Redo);
    undoAct->setEnabled(false);
    redoAct->setEnabled(false);
    // The actions follow the stack's state; they start disabled because the stack starts empty.
    connect(m_undo, &QUndoStack::canUndoChanged, undoAct, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redoAct, &QAction::setEnabled);
    bar->addSeparator();
    const auto insertAt = [this](ItemKind kind, const QString& text) {
        const BandType band =
            m_selBand >= 0 ? m_tpl.bands[static_cast<std::size_t>(m_selBand)].type : BandType::Detail;
        addItem(band, kind, QPointF(2, 0), text);
    };
    act("actText", "文本", [insertAt] { insertAt(ItemKind::Text, QStringLiteral("文本")); });
    act("actField", "数据字段",
        [insertAt] { insertAt(ItemKind::Field, QStringLiteral("DetailDs.\"SPNAME\"")); });
    act("actLine", "线条", [insertAt] { insertAt(ItemKind::Line, {}); });
    act("actRect", "矩形", [insertAt] { insertAt(ItemKind::Rect, {}); });
    act("actImage", "图片", [this, insertAt] {
        const QString f = FileDialogs::openFileName(this, QStringLiteral("选择图片"),
                                                    QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
        if (f.isEmpty())
            return;
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) {
            ShowWarning(QStringLiteral("无法读取图片：") + file.errorString());
            return;
        }
        const QByteArray bytes = file.readAll();
        // addItem selects the new object, so changeSelected stores the bytes into it as a second
        // undo step.
        insertAt(ItemKind::Image, {});
        changeSelected([bytes](ReportItem& r) { r.image = bytes; }, QStringLiteral("图片"));
    });
    act("actBarcode", "条形码",
        [insertAt] { insertAt(ItemKind::Barcode, QStringLiteral("DetailDs.\"SPSN\"")); });
    act("actPageNumber", "页码",
        [insertAt] { insertAt(ItemKind::PageNumber, QStringLiteral("第[Page]页 共[TotalPages]页")); });
    act("actDelete", "删除", [this] { removeSelected(); });
    bar->addSeparator();
    auto* bandMenu = new QMenu(this);
    for (int t = 0; t < printing::kBandTypeCount; ++t) {
        const auto type = static_cast<BandType>(t);
        QAction* a = bandMenu->addAction(printing::bandTypeCaption(type));
        // The 11-character prefix is stripped again by mid(11) in aboutToShow to recover the band
        // type.
        a->setObjectName(QStringLiteral("actAddBand_") + printing::bandTypeName(type));
        connect(a, &QAction::triggered, this, [this, type] { addBand(type); });
    }
    connect(bandMenu, &QMenu::aboutToShow, this, [this, bandMenu] {
        for (QAction* a : bandMenu->actions()) {
            const auto t = printing::bandTypeFromName(a->objectName().mid(11));
            // Band types already present in the template are disabled, since addBand would ignore
            // them.
            a->setEnabled(t && !m_tpl.band(*t));
        }
    });
    auto* bandButton = new QToolButton(this);
    bandButton->setText(QStringLiteral("添加区域"));
    bandButton->setObjectName(QStringLiteral("btnAddBand"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    act("actRemoveBand", "删除区域", [this] {
        if (m_selBand < 0) {
            ShowTip(QStringLiteral("请先点击要删除的区域。"));
            return;
        }
        removeBand(m_tpl.bands[static_cast<std::size_t>(m_selBand)].type);
    });
    act("actPageSetup", "页面设置", [this] { pageSetup(); });
    bar->addSeparator();
    // Zoom scales the view, not the scene; 1.25 and 0.8 undo each other exactly.
    act("actZoomIn", "放大", [this] { m_view->scale(1.25, 1.25); });
    act("actZoomOut", "缩小", [this] { m_view->scale(0.8, 0.8); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_fields);
    splitter->addWidget(m_view);
    splitter->addWidget(buildPropertyPanel());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 760, 300});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    fillFieldList();
    rebuildScene();
    fillProperties();
}

ReportDesignerDialog::~ReportDesignerDialog()
{
    // Scene items hold references into m_tpl; drop them first.
    m_scene->clear();
}

// ---------------------------------------------------------------------------------------------
// Model changes

void ReportDesignerDialog::apply(const std::function<void(ReportTemplate&)>& change, const QString& what)
{
    // A change that leaves the template equal to before pushes no undo step and causes no rebuild.
    ReportTemplate before = m_tpl;
    ReportTemplate after = m_tpl;
    change(after);
    if (after == before)
        return;
    // The push runs redo once, which SnapshotCommand skips; setTemplate then installs the new
    // state.
    m_undo->push(
        new SnapshotCommand([this](const ReportTemplate& t) { setTemplate(t); }, before, after, what));
    setTemplate(after);
}

void ReportDesignerDialog::setTemplate(const ReportTemplate& tpl)
{
    m_tpl = tpl;
    // Indices past the new template are dropped, e.g. after undoing an addItem, so no stale index
    // reaches the scene or the properties.
    if (m_selBand >= static_cast<int>(m_tpl.bands.size()))
        m_selBand = -1;
    if (m_selBand < 0 ||
        m_selItem >= static_cast<int>(m_tpl.bands[static_cast<std::size_t>(m_selBand)].items.size()))
        m_selItem = -1;
    // While a rebuild is queued, only the model changes; the queued call redraws later.
    if (m_rebuildPending)
        return;
    rebuildScene();
    fillProperties();
}

void ReportDesignerDialog::scheduleRebuild()
{
    m_rebuildPending = true;
    // Queued so the rebuild runs after the current mouse handler returns, while the DesignerItem
    // that called it still exists.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildPending = false;
            rebuildScene();
            fillProperties();
        },
        Qt::QueuedConnection);
}

void ReportDesignerDialog::select(BandType band, int item)
{
    int b = -1;
    // The band is found by type; if several bands shared a type, the last one would win.
    for (std::size_t i = 0; i < m_tpl.bands.size(); ++i)
        if (m_tpl.bands[i].type == band)
            b = static_cast<int>(i);
    m_selBand = b;
    // An out-of-range or negative item selects the band alone.
    m_selItem =
        b >= 0 && item >= 0 && item < static_cast<int>(m_tpl.bands[static_cast<std::size_t>(b)].items.size())
            ? item
            : -1;
    // m_updating keeps onSceneSelection from overwriting the indices while the scene selection is
    // set by hand.
    m_updating = true;
    m_scene->clearSelection();
    if (DesignerItem* di = sceneItem(m_selBand, m_selItem))
        di->setSelected(true);
    m_updating = false;
    rebuildScene();
    fillProperties();
}

void ReportDesignerDialog::addItem(BandType band, ItemKind kind, const QPointF& posMm, const QString& text)
{
    ReportItem it;
    it.kind = kind;
    it.text = text;
    const double defaultHeight = kind == ItemKind::Barcode ? 14 : kind == ItemKind::Line ? 0 : 6;
    const double defaultWidth = kind == ItemKind::Barcode ? 40 : kind == ItemKind::PageNumber ? 40 : 30;
    it.rect = QRectF(snap(posMm.x()), snap(posMm.y()), defaultWidth, defaultHeight);
    // Fields whose expression mentions MONEY, in any letter case, get money formatting and right
    // alignment.
    if (kind == ItemKind::Field && text.contains(QLatin1String("MONEY"), Qt::CaseInsensitive)) {
        it.format = QStringLiteral("money");
        it.align = printing::HAlign::Right;
    }
    int itemIndex = -1;
    apply(
        [&](ReportTemplate& t) {
            printing::ReportBand& b = t.ensureBand(band, band == BandType::Detail ? 7 : 10);
            // An object reaching below the band moves up to fit, e.g. in a 7 mm band an object 6
            // mm high at y 4 moves to y 1, or to 0 if it is taller than the band.
            if (it.rect.bottom() > b.height)
                it.rect.moveTop(std::max(0.0, b.height - it.rect.height()));
            b.items.push_back(it);
            itemIndex = static_cast<int>(b.items.size()) - 1;
        },
        QStringLiteral("添加%1").arg(printing::itemKindCaption(kind)));
    select(band, itemIndex);
}

void ReportDesignerDialog::removeSelected()
{
    if (m_selBand < 0 || m_selItem < 0)
        return;
    const int b = m_selBand;
    const int i = m_selItem;
    // Cleared before apply, so setTemplate never keeps an index that the erase has shifted; the
    // band stays selected.
    m_selItem = -1;
    apply(
        [b, i](ReportTemplate& t) {
            t.bands[static_cast<std::size_t>(b)].items.erase(
                t.bands[static_cast<std::size_t>(b)].items.begin() + i);
        },
        QStringLiteral("删除对象"));
}

void ReportDesignerDialog::setItemRect(int band, int item, const QRectF& rectMm, int toBand)
{
    if (band < 0 || band >= static_cast<int>(m_tpl.bands.size()) || item < 0 ||
        item >= static_cast<int>(m_tpl.bands[static_cast<std::size_t>(band)].items.size()))
        return;
    // A missing or invalid target band means the object stays in its own band.
    if (toBand < 0 || toBand >= static_cast<int>(m_tpl.bands.size()))
        toBand = band;
    QRectF r(snap(rectMm.x()), snap(rectMm.y()), snap(rectMm.width()), snap(rectMm.height()));
    const printing::ReportBand& target = m_tpl.bands[static_cast<std::size_t>(toBand)];
    const ReportItem& old = m_tpl.bands[static_cast<std::size_t>(band)].items[static_cast<std::size_t>(item)];
    // A dimension that was zero before stays zero after the snap.
    if (old.kind == ItemKind::Line) {
        // A line keeps its direction: flat stays flat, upright stays upright.
        if (old.rect.height() == 0)
            r.setHeight(0);
        if (old.rect.width() == 0)
            r.setWidth(0);
    }
    // Printable width in mm; e.g. 210 mm paper with 10 mm margins gives 190, so a 30 mm wide
    // object dropped at x 175 is clamped to 160.
    const double width = m_tpl.page.size().width() - m_tpl.page.marginLeft - m_tpl.page.marginRight;
    r.moveLeft(std::clamp(r.left(), 0.0, std::max(0.0, width - r.width())));
    // Also clamped to the target band's height; e.g. a 6 mm object at y 3 in a 7 mm band moves to
    // y 1.
    r.moveTop(std::clamp(r.top(), 0.0, std::max(0.0, target.height - r.height())));
    int newIndex = item;
    apply(
        [&](ReportTemplate& t) {
            auto& from = t.bands[static_cast<std::size_t>(band)].items;
            ReportItem moved = from[static_cast<std::size_t>(item)];
            moved.rect = r;
            if (toBand == band) {
                from[static_cast<std::size_t>(item)] = moved;
                return;
            }
            // Moving to another band erases the object from the source and appends it to the
            // target, so its index becomes the target's last.
            from.erase(from.begin() + item);
            auto& to = t.bands[static_cast<std::size_t>(toBand)].items;
            to.push_back(moved);
            newIndex = static_cast<int>(to.size()) - 1;
        },
        QStringLiteral("移动对象"));
    // The selection follows the moved object to its new band and index.
    m_selBand = toBand;
    m_selItem = newIndex;
}

void ReportDesignerDialog::changeSelected(const std::function<void(ReportItem&)>& change, const QString& what)
{
    if (m_selBand < 0 || m_selItem < 0)
        return;
    const int b = m_selBand;
    const int i = m_selItem;
    apply(
        [&](ReportTemplate& t) {
            change(t.bands[static_cast<std::size_t>(b)].items[static_cast<std::size_t>(i)]);
        },
        what);
}

void ReportDesignerDialog::addBand(BandType type)
{
    if (m_tpl.band(type))
        return;
    // A new band gets 7 mm for Detail and 12 mm otherwise, and is then selected without an object.
    apply([type](ReportTemplate& t) { t.ensureBand(type, type == BandType::Detail ? 7 : 12); },
          QStringLiteral("添加区域"));
    select(type, -1);
}

void ReportDesignerDialog::removeBand(BandType type)
{
    if (!m_tpl.band(type))
        return;
    // The selection is cleared before the band is removed, so no index points into the removed
    // band.
    m_selBand = -1;
    m_selItem = -1;
    apply([type](ReportTemplate& t) { t.removeBand(type); }, QStringLiteral("删除区域"));
}

void ReportDesignerDialog::undo()
{
    m_undo->undo();
}
void ReportDesignerDialog::redo()
{
    m_undo->redo();
}
bool ReportDesignerDialog::canUndo() const
{
    return m_undo->canUndo();
}

// ---------------------------------------------------------------------------------------------
// Scene

DesignerItem* ReportDesignerDialog::sceneItem(int band, int item) const
{
    // Searches the band area's children for the object with this index; returns null when the band
    // or the object is not in the scene.
    if (band < 0 || band >= static_cast<int>(m_bandItems.size()))
        return nullptr;
    for (QGraphicsItem* child : m_bandItems[static_cast<std::size_t>(band)]->childItems()) {
        auto* di = dynamic_cast<DesignerItem*>(child);
        if (di && di->itemIndex() == item)
            return di;
    }
    return nullptr;
}

QRectF ReportDesignerDialog::bandArea(int band) const
{
    if (band < 0 || band >= static_cast<int>(m_bandItems.size()))
        return {};
    // Scene rectangle of the white area only, without the caption strip.
    return m_bandItems[static_cast<std::size_t>(band)]->sceneBoundingRect();
}

int ReportDesignerDialog::bandAt(const QPointF& scenePos) const
{
    // Returns the first band whose area, plus its strip above and 40 units either side, holds the
    // point; -1 when none does.
    for (std::size_t i = 0; i < m_bandItems.size(); ++i) {
        const QRectF r = m_bandItems[i]->sceneBoundingRect();
        // The caption strip above a band belongs to it too.
        if (scenePos.y() >= r.top() - kStrip && scenePos.y() <= r.bottom() && scenePos.x() >= r.left() - 40 &&
            scenePos.x() <= r.right() + 40)
            return static_cast<int>(i);
    }
    return -1;
}

void ReportDesignerDialog::rebuildScene()
{
    // m_updating stays on while the scene is cleared and refilled, so the selection signals
    // emitted meanwhile change nothing.
    m_updating = true;
    m_scene->clear();
    m_bandItems.clear();
    const double s = kDesignerScale;
    const double width = (m_tpl.page.size().width() - m_tpl.page.marginLeft - m_tpl.page.marginRight) * s;
    // Vertical layout in scene units: for a first band 10 mm high, the strip spans 0–18, the area
    // 18–55.8, and the next strip starts at 61.8.
    double y = 0;
    for (std::size_t b = 0; b < m_tpl.bands.size(); ++b) {
        const printing::ReportBand& band = m_tpl.bands[b];
        // The strip is highlighted only when the band is selected without an object.
        const bool chosen = static_cast<int>(b) == m_selBand && m_selItem < 0;
        auto* strip = m_scene->addRect(QRectF(0, y, width, kStrip), Qt::NoPen,
                                       chosen ? QColor(0xb8, 0xd4, 0xf0) : QColor(0xe8, 0xe8, 0xe8));
        strip->setZValue(-1);
        auto* caption = m_scene->addSimpleText(QStringLiteral("%1（高 %2 mm）")
                                                   .arg(printing::bandTypeCaption(band.type))
                                                   .arg(band.height, 0, 'f', 1));
        caption->setPos(4, y + 2);
        caption->setZValue(-1);
        y += kStrip;
        QPen border(QColor(0x90, 0x90, 0x90));
        border.setStyle(Qt::DashLine);
        border.setCosmetic(true);
        // At least one unit high, so a zero-height band still gets an area to drop on.
        auto* area = m_scene->addRect(QRectF(0, 0, width, std::max(1.0, band.height * s)), border, Qt::white);
        area->setPos(0, y);
        area->setZValue(0);
        // m_bandItems is filled in template order, so its indices match m_tpl.bands.
        m_bandItems.push_back(area);
        for (std::size_t i = 0; i < band.items.size(); ++i) {
            auto* di = new DesignerItem(m_tpl, static_cast<int>(b), static_cast<int>(i), area);
            di->onChanged = [this](DesignerItem* item, const QRectF& sceneRect) {
                const int from = item->bandIndex();
                const QRectF fromArea = bandArea(from);
                // The target band is the one under the object's centre; when the centre is outside
                // every band, the object stays in its own band.
                int to = bandAt(sceneRect.center());
                if (to < 0)
                    to = from;
                const QRectF toArea = bandArea(to);
                const QRectF inBand = sceneRect.translated(-toArea.topLeft());
                (void)fromArea;
                const double sc = kDesignerScale;
                // Scene units back to millimetres relative to the target area; e.g. a rect at
                // 37.8, 18.9 inside the area becomes 10 mm, 5 mm.
                const QRectF mm(inBand.x() / sc, inBand.y() / sc, inBand.width() / sc, inBand.height() / sc);
                // The item under the mouse must outlive this handler: rebuild afterwards.
                scheduleRebuild();
                // Runs after scheduleRebuild has set the pending flag, so apply changes only the
                // model and the queued call redraws.
                setItemRect(from, item->itemIndex(), mm, to);
            };
            if (static_cast<int>(b) == m_selBand && static_cast<int>(i) == m_selItem)
                di->setSelected(true);
        }
        y += band.height * s + kBandGap;
    }
    m_scene->setSceneRect(QRectF(-20, -10, width + 40, y + 30));
    m_updating = false;
}

void ReportDesignerDialog::onSceneSelection()
{
    if (m_updating)
        return;
    const auto selected = m_scene->selectedItems();
    // Only the first DesignerItem found counts; an empty selection leaves the indices as they
    // were.
    for (QGraphicsItem* g : selected) {
        if (auto* di = dynamic_cast<DesignerItem*>(g)) {
            m_selBand = di->bandIndex();
            m_selItem = di->itemIndex();
            fillProperties();
            return;
        }
    }
}

bool ReportDesignerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // A press that lands on no object but inside a band selects that band and is consumed;
            // a press on an object goes on to the item.
            const QPointF pos = m_view->mapToScene(e->position().toPoint());
            bool onItem = false;
            for (QGraphicsItem* g : m_scene->items(pos))
                if (dynamic_cast<DesignerItem*>(g))
                    onItem = true;
            if (!onItem) {
                const int b = bandAt(pos);
                if (b >= 0) {
                    select(m_tpl.bands[static_cast<std::size_t>(b)].type, -1);
                    return true;
                }
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            // Only drags carrying the field tree's format are accepted; other drags continue to
            // the view.
            if (e->mimeData()->hasFormat(QLatin1String(kFieldMime))) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!e->mimeData()->hasFormat(QLatin1String(kFieldMime)))
                break;
            const QString expr = QString::fromUtf8(e->mimeData()->data(QLatin1String(kFieldMime)));
            const QPointF pos = m_view->mapToScene(e->position().toPoint());
            const int b = bandAt(pos);
            // A drop outside every band is consumed without adding anything.
            if (b < 0)
                return true;
            // Scene offset inside the band area, divided down to millimetres for addItem.
            const QPointF inBand = (pos - bandArea(b).topLeft()) / kDesignerScale;
            addItem(m_tpl.bands[static_cast<std::size_t>(b)].type,
                    expr.startsWith(QLatin1Char('[')) ? ItemKind::Text : ItemKind::Field, inBand, expr);
            e->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
    } else if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Delete removes the selected object; with no object selected, removeSelected returns
        // without a change.
        if (e->key() == Qt::Key_Delete) {
            removeSelected();
            return true;
        }
        if (m_selBand >= 0 && m_selItem >= 0) {
            QPointF d;
            // The arrow keys nudge by half a millimetre, the snap step, through setItemRect, so
            // clamping and the undo step apply; other keys pass through.
            if (e->key() == Qt::Key_Left)
                d = QPointF(-0.5, 0);
            else if (e->key() == Qt::Key_Right)
                d = QPointF(0.5, 0);
            else if (e->key() == Qt::Key_Up)
                d = QPointF(0, -0.5);
            else if (e->key() == Qt::Key_Down)
                d = QPointF(0, 0.5);
            if (!d.isNull()) {
                const QRectF r = m_tpl.bands[static_cast<std::size_t>(m_selBand)]
                                     .items[static_cast<std::size_t>(m_selItem)]
                                     .rect;
                setItemRect(m_selBand, m_selItem, r.translated(d));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportDesignerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Fitting happens only on the first show, so later shows keep the user's zoom.
    if (m_fitted)
        return;
    m_fitted = true;
    // Wide bill paper should fit the window at first; the user zooms from there.
    const double available = m_view->viewport()->width() - 8;
    const double needed = m_scene->sceneRect().width();
    // E.g. a 760-pixel viewport leaves 752, so a scene 1200 units wide is scaled by about 0.627;
    // viewports of 100 pixels or less are left alone.
    if (needed > available && available > 100)
        m_view->scale(available / needed, available / needed);
}

// ---------------------------------------------------------------------------------------------
// Preview

void ReportDesignerDialog::preview()
{
    // Runs on the current m_tpl, unsaved edits included, with the data bound at construction.
    ReportPreviewDialog dialog(printing::prepareReport(m_tpl, m_data), QString(), this);
    dialog.exec();
}

} // namespace hemu::ui
