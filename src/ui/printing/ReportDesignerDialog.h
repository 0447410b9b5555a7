#pragma once

#include <functional>

#include <QDialog>

#include "core/printing/ReportData.h"
#include "core/printing/ReportTemplate.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QUndoStack;
class QWidget;

namespace hemu::ui {

class DesignerItem;

/// The template designer: the bands of the template one below the other, objects placed,
/// moved and resized with the mouse, their properties edited on the right, the bound data's
/// fields and the variables on the left to drag onto a band, bands added and removed, undo
/// and redo, preview with the bound data. The caller stores reportTemplate() afterwards.
class ReportDesignerDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportDesignerDialog)

public:
    /// boundData may be null; then the preview uses sample data of no kind (fields stay empty).
    ReportDesignerDialog(printing::ReportTemplate tpl, const printing::ReportData* boundData,
                         QWidget* parent = nullptr);
    ~ReportDesignerDialog() override;

    const printing::ReportTemplate& reportTemplate() const { return m_tpl; }

    // Editing operations (the mouse, the toolbar and the property panel use them; so do tests).
    /// Selects an object; -1 selects the band only.
    void select(printing::BandType band, int item);
    int selectedBand() const { return m_selBand; } // index into reportTemplate().bands, -1 none
    int selectedItem() const { return m_selItem; } // -1 none
    /// Adds an object to a band at a position in millimetres and selects it.
    void addItem(printing::BandType band, printing::ItemKind kind, const QPointF& posMm,
                 const QString& text = {});
    void removeSelected();
    /// Moves/resizes object `item` of the band to the rectangle (millimetres, relative to the
    /// band named by `toBand`, which may differ: the object then changes band).
    void setItemRect(int band, int item, const QRectF& rectMm, int toBand = -1);
    void changeSelected(const std::function<void(printing::ReportItem&)>& change, const QString& what);
    void addBand(printing::BandType type);
    void removeBand(printing::BandType type);
    void undo();
    void redo();
    bool canUndo() const;

    QGraphicsView* view() const { return m_view; }
    QGraphicsScene* scene() const { return m_scene; }
    QTreeWidget* fieldList() const { return m_fields; }
    /// The scene item of an object (after the scene was rebuilt), null when none.
    DesignerItem* sceneItem(int band, int item) const;
    /// Scene rectangle of a band's area.
    QRectF bandArea(int band) const;
    /// Band index at a scene position, -1 outside every band.
    int bandAt(const QPointF& scenePos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void apply(const std::function<void(printing::ReportTemplate&)>& change, const QString& what);
    void setTemplate(const printing::ReportTemplate& tpl);
    void rebuildScene();
    void scheduleRebuild();
    void fillFieldList();
    void fillProperties();
    void onSceneSelection();
    void pageSetup();
    void preview();
    QWidget* buildPropertyPanel();

    printing::ReportTemplate m_tpl;
    printing::ReportData m_data;
    QUndoStack* m_undo = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QTreeWidget* m_fields = nullptr;
    std::vector<QGraphicsRectItem*> m_bandItems;
    int m_selBand = -1;
    int m_selItem = -1;
    bool m_updating = false;
    bool m_rebuildPending = false;
    bool m_fitted = false;

    // Property panel
    QLabel* m_propKind = nullptr;
    QLineEdit* m_propText = nullptr;
    QDoubleSpinBox* m_propX = nullptr;
    QDoubleSpinBox* m_propY = nullptr;
    QDoubleSpinBox* m_propW = nullptr;
    QDoubleSpinBox* m_propH = nullptr;
    QFontComboBox* m_propFont = nullptr;
    QDoubleSpinBox* m_propSize = nullptr;
    QCheckBox* m_propBold = nullptr;
    QCheckBox* m_propItalic = nullptr;
    QCheckBox* m_propUnderline = nullptr;
    QComboBox* m_propAlign = nullptr;
    QComboBox* m_propVAlign = nullptr;
    QCheckBox* m_propWrap = nullptr;
    QCheckBox* m_propBorder[4] = {};
    QDoubleSpinBox* m_propBorderWidth = nullptr;
    QComboBox* m_propFormat = nullptr;
    QComboBox* m_propSymbology = nullptr;
    QCheckBox* m_propShowText = nullptr;
    QDoubleSpinBox* m_propBandHeight = nullptr;
    QCheckBox* m_propBandRepeat = nullptr;
    QWidget* m_itemProps = nullptr;
    QWidget* m_bandProps = nullptr;
};

} // namespace hemu::ui
