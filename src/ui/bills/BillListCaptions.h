#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/bills/BillLayout.h"

class QWidget;

namespace hemu::ui {

class BaseDataManager;

/// A header label of a bill window and the list column whose title it shows.
struct ListCaptionLink
{
    QString field; // column of the list's master grid, matched without regard to case
    QString label; // objectName of the label in the bill window
};

/// The header labels of the trade bill windows and their list columns: code, custom number,
/// date, party and contact data, handler, delivery, settlement, order, vehicle, warehouse,
/// invoice, freight, note and the totals. A label the window lacks is passed over.
const std::vector<ListCaptionLink>& tradeHeaderCaptionLinks();

/// The detail column each grid column of a line layout shows, by grid column (column 0, the
/// row number, and the hidden cost column have none).
QStringList lineCaptionFields(bills::LineLayout layout);

/// The open list window with this component name ("frmSXCH"): the nearest ancestor of `from`
/// of that name, else one anywhere among the application's windows; null when none is open.
BaseDataManager* findOpenList(const QWidget* from, const QString& windowName);

} // namespace hemu::ui
