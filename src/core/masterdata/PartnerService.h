#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/framework/SheetTable.h"
#include "core/masterdata/MasterRecord.h"
#include "core/masterdata/Partner.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// Which Excel column feeds which partner column; -1 = not mapped.
struct PartnerImportMapping
{
    int code = -1;
    int name = -1;
    int man = -1;
    int phone = -1;
    int addr = -1;
    int email = -1;
    int fax = -1;
    int url = -1;
    int bank = -1;
    int tax = -1;
    int bankNo = -1;
    int note = -1;

    /// The captions of the mapping combos, in their order: 客户编码 … 备注.
    static QStringList captions();
    /// Maps the sheet's columns whose header equals a caption (blanks around ignored).
    static PartnerImportMapping byHeaders(const SheetData& sheet);
    /// The field fed by the combo at that index of captions(); null for an unknown index.
    int* slot(int comboIndex);
    /// The template workbook's sheet: the captions as headers and one example row.
    static SheetTable templateTable();
};

/// Every write to the partner table: save, code change, deletion, quick-search codes and import.
/// Each public write is one transaction; any failure rolls it back completely.
class PartnerService
{
public:
    explicit PartnerService(Dm& dm);

    /// The dialog's checks in their order: code, name, state, class, and for a new record with a
    /// typed code a code already present. Throws fb::DbError on database failures.
    std::optional<FieldFault> check(const Partner& partner, bool isNew, bool autoCode) const;

    /// Inserts a new partner with advance balances 0. With autoCode the "K" code is taken anew
    /// here and again when another client stored the same code meanwhile. Returns the code
    /// written. Throws fb::DbError (std::runtime_error when no automatic code can be made).
    QString insert(Partner partner, bool autoCode, const QString& operMan);
    /// Writes the edited row (not INPUTDATE nor the advance balances). Throws fb::DbError.
    void update(const Partner& partner, const QString& operMan);
    /// The partner with that code.
    std::optional<Partner> find(const QString& code) const;

    /// Replaces the code in every bill, opening balance, advance, receipt, customer price and
    /// finally in ZLCUSTOM, in one transaction. Throws fb::DbError after rolling back.
    RenameResult renameCode(const QString& oldCode, const QString& newCode);

    /// True when a bill, order, warehouse bill, opening balance, advance or receipt/payment names it.
    bool isInUse(const QString& code) const;
    enum class DeleteResult
    {
        Deleted,
        InUse
    };
    /// Deletes the partner and its customer prices unless it is in use; test and deletes in one
    /// transaction. Throws fb::DbError after rolling back.
    DeleteResult remove(const QString& code);

    /// Writes IMCODE = PinYinInitials(name) for each (code, name) in one transaction.
    void generateImCodes(const std::vector<std::pair<QString, QString>>& codeAndName);

    /// Imports the rows of a sheet with one class and state for all, all or nothing.
    ImportOutcome importSheet(const SheetData& sheet, const PartnerImportMapping& mapping, int classId,
                              bool state, const QString& operMan);

    static constexpr int kAutoCodeAttempts = 8;

    // The program's messages about partners, shared by the window and hemu-admin.
    static QString inUseMessage()
    {
        return QStringLiteral("该往来位已经开始使用，不能删除，如不使用请修改为停用状态。");
    }

private:
    Dm& m_dm;
};

} // namespace hemu::core
