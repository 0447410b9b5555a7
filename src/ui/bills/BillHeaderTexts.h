#pragma once

#include <utility>
#include <vector>

#include <QString>

class QLineEdit;

namespace hemu::bills {
struct BillKind;
struct BillHeader;
} // namespace hemu::bills

namespace hemu::ui {

/// The typed text fields of a bill header, each with the header-table column it is stored in.
using HeaderTextFields = std::vector<std::pair<QString, QLineEdit*>>;

/// Gives each field the width of its column in the kind's header table as maximum length.
void limitHeaderTexts(const bills::BillKind& kind, const HeaderTextFields& fields);

/// Before a save: the warning naming the first header text too long for its column (pasted or
/// set by the program past the field's limit), with the focus put on its field. False then.
bool checkHeaderTexts(const bills::BillKind& kind, const bills::BillHeader& header,
                      const HeaderTextFields& fields);

} // namespace hemu::ui
