// ReportDesignerDialog: the field list that items are dragged from.
#include "ui/printing/ReportDesignerDialog.h"

#include <cmath>

#include <QMimeData>
#include <QTreeWidget>

#include "core/printing/ColumnCaptions.h"
#include "core/printing/ReportData.h"
#include "ui/printing/ReportDesignerParts.h"

namespace hemu::ui {

using namespace designer_detail;

namespace {

/// The field list: dragging an entry carries its expression.
class FieldTree final : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Only the first selected entry counts. Category headers carry no expression in Qt::UserRole,
    // so for them this returns null and there is no data to drop.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        if (items.isEmpty() || items[0]->data(0, Qt::UserRole).toString().isEmpty())
            return nullptr;
        // The same expression goes both under kFieldMime as UTF-8 bytes and as plain text, so a
        // drop target reading either format gets the same string.
        auto* m = new QMimeData;
        m->setData(QLatin1String(kFieldMime), items[0]->data(0, Qt::UserRole).toString().toUtf8());
        m->setText(items[0]->data(0, Qt::UserRole).toString());
        return m;
    }
};

} // namespace

namespace designer_detail {

// Lets the rest of the dialog create the otherwise anonymous FieldTree.
QTreeWidget* makeFieldTree(QWidget* parent)
{
    return new FieldTree(parent);
}

} // namespace designer_detail

void ReportDesignerDialog::fillFieldList()
{
    // Clearing first lets the list be refilled from m_data without duplicating entries.
    m_fields->clear();
    // Datasets without columns get no root. Each column shows its caption followed by the raw name
    // when a caption exists, and stores the expression in the form D."C": a dataset named D with
    // column C yields D."C".
    const auto addDataset = [this](const printing::ReportDataset& ds, const QString& caption) {
        if (ds.columns.isEmpty())
            return;
        auto* root = new QTreeWidgetItem(m_fields, {caption});
        for (const QString& c : ds.columns) {
            const QString chinese = printing::columnCaption(c);
            auto* it =
                new QTreeWidgetItem(root, {chinese.isEmpty() ? c : QStringLiteral("%1  %2").arg(chinese, c)});
            it->setData(0, Qt::UserRole, QStringLiteral("%1.\"%2\"").arg(ds.name, c));
        }
    };
    addDataset(m_data.master, QStringLiteral("MasterDs（主表）"));
    // When masterIsDetail is set, only the master dataset is listed.
    if (!m_data.masterIsDetail)
        addDataset(m_data.detail, QStringLiteral("DetailDs（明细）"));
    // Roots are created lazily, one per distinct category string, but the label is trimmed. Two
    // categories differing only in surrounding spaces therefore get separate roots with the same
    // label.
    QMap<QString, QTreeWidgetItem*> categories;
    const auto variable = [&](const QString& category, const QString& name) {
        QTreeWidgetItem*& root = categories[category];
        if (!root)
            root = new QTreeWidgetItem(m_fields, {category.trimmed()});
        auto* it = new QTreeWidgetItem(root, {name});
        // A variable's expression is its name in brackets, so SumRow becomes [SumRow].
        it->setData(0, Qt::UserRole, QLatin1Char('[') + name + QLatin1Char(']'));
    };
    for (const auto& v : m_data.variables)
        variable(v.category, v.name);
    // The built-in user and company variables are listed only when the data supplies no variables
    // of its own.
    if (m_data.variables.empty()) {
        for (const char* n : {"SumRow", "RecordCount", "dBeginDate", "dEndDate"})
            variable(printing::userVariablesCategory(), QLatin1String(n));
        for (const char* n : {"CompanyName", "CompanyPhone", "CompanyFax", "CompanyMan", "CompanyEmail",
                              "CompanyAddress", "CompanyURL", "ComPanyYB", "CompanyNote"})
            variable(printing::companyVariablesCategory(), QLatin1String(n));
    }
    // The system group is added on every fill with fixed expressions, whatever the bound data
    // holds.
    auto* system = new QTreeWidgetItem(m_fields, {QStringLiteral("系统变量与函数")});
    const std::pair<const char*, const char*> builtins[] = {
        {"页码", "[Page]"},
        {"总页数", "[TotalPages]"},
        {"行号", "[Line]"},
        {"当前日期", "[Date]"},
        {"金额大写 SmallToBig", "[SmallToBig(MasterDs.\"YSMONEY\")]"},
        {"部门名称 GetDepotName", "[GetDepotName(MasterDs.\"DEPTID\")]"},
        {"合计 Sum", "[Sum(DetailDs.\"SPMONEY\")]"},
        {"本页小计 PageSum", "[PageSum(DetailDs.\"SPMONEY\")]"},
    };
    for (const auto& [caption, expr] : builtins) {
        auto* it = new QTreeWidgetItem(system, {QString::fromUtf8(caption)});
        it->setData(0, Qt::UserRole, QString::fromUtf8(expr));
    }
    m_fields->expandAll();
}

} // namespace hemu::ui
