#pragma once

// Helpers shared by the translation units that make up ReportDesignerDialog.

class QDoubleSpinBox;
class QTreeWidget;
class QWidget;

namespace hemu::ui::designer_detail {

/// MIME type carrying a field expression dragged from the field list.
inline constexpr char kFieldMime[] = "application/x-hemu-report-field";

/// A millimetre spin box with half-millimetre steps.
QDoubleSpinBox* mmSpin(QWidget* parent, double max = 2000);

/// The field list widget; dragging an entry carries its expression.
QTreeWidget* makeFieldTree(QWidget* parent);

} // namespace hemu::ui::designer_detail
