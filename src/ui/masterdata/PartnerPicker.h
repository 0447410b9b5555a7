#pragma once

#include <optional>

#include "ui/masterdata/MasterPicker.h"

namespace hemu::ui {

/// The partner picker of bill and report windows (TfrmSelectCustom, "往来单位选择"): partners
/// in use only, class tree, keyword search, 新增. Callers read the chosen row's CusCode,
/// CusName, CusAddr, CusPhone and CusMan.
class PartnerPicker final : public MasterPicker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartnerPicker)

public:
    /// The chosen partner; text() is the party text "code)name" the bill fields show.
    struct Choice
    {
        QString code;
        QString name;
        QString addr;
        QString phone;
        QString man;
        QString text() const { return code + QLatin1Char(')') + name; }
    };

    explicit PartnerPicker(QWidget* parent = nullptr);

    /// Shows the picker modally; the chosen partner, or nothing when closed without a choice.
    static std::optional<Choice> pick(QWidget* parent = nullptr);

    /// The current row as a choice (empty code when there is none).
    Choice current() const;

    void addPartner();
};

} // namespace hemu::ui
