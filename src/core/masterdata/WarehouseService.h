#pragma once

#include <optional>

#include <QString>

#include "core/masterdata/MasterRecord.h"
#include "core/masterdata/Warehouse.h"
#include "data/fb/ResultSet.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// Every write to the warehouse table: save, deletion, renaming and the default warehouse setting.
class WarehouseService
{
public:
    explicit WarehouseService(Dm& dm);

    /// All warehouses ("SELECT * FROM ZLCKINFO").
    fb::ResultSet list() const;
    /// The dialog's checks: name, keeper, state, and for a new record a name already present.
    std::optional<FieldFault> check(const Warehouse& warehouse, bool isNew) const;
    /// Inserts a new warehouse. Throws fb::DbError.
    void insert(const Warehouse& warehouse, const QString& operMan);
    /// Writes the edited warehouse (its name stays; see renameName). Throws fb::DbError.
    void update(const Warehouse& warehouse, const QString& operMan);
    std::optional<Warehouse> find(const QString& name) const;

    /// True when a bill (either side of a transfer) or a stock row uses the name.
    bool isInUse(const QString& name) const;
    enum class DeleteResult
    {
        Deleted,
        InUse
    };
    /// Deletes the warehouse unless it is in use, test and delete in one transaction.
    DeleteResult remove(const QString& name);

    /// Renames the warehouse in every bill table, both sides of transfers, STOCKINFO and
    /// ZLCKINFO, in one transaction. Throws fb::DbError after rolling back.
    RenameResult renameName(const QString& oldName, const QString& newName);

    /// Makes the name the default warehouse of new bills: SysSet.ini key DefaultCk (keys are
    /// read without regard to case) and the setting. False when the file cannot be written.
    bool setDefaultCk(const QString& name);

    static QString inUseMessage() { return QStringLiteral("该仓库已使用，不有删除"); }

private:
    Dm& m_dm;
};

} // namespace hemu::core
