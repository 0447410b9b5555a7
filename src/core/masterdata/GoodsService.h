#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/framework/SheetTable.h"
#include "core/masterdata/Goods.h"
#include "core/masterdata/ImportOutcome.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// The first fault found in a goods record, for the dialog to show and focus.
struct GoodsFault
{
    enum class Field
    {
        Code,
        Name,
        Class,
        State,
        Kg,
        Text // a text too long for its column; `edit` names the edit
    };
    Field field;
    QString message;
    QString edit = {};
};

/// Outcome of a goods import.
using GoodsImportResult = ImportOutcome;

/// Which Excel column feeds which goods column; -1 = not mapped.
struct GoodsImportMapping
{
    int code = -1;
    int sn = -1;
    int name = -1;
    int kg = -1;
    int dw = -1;
    int outPrice = -1;
    int inPrice = -1;
    int note = -1;
    int pinPai = -1;
    int color = -1;
    int hi = -1;
    int low = -1;

    /// The captions of the mapping combos, in their order: 商品编码 … 库存下限.
    static QStringList captions();
    /// Maps the sheet's columns whose header equals a caption (blanks around ignored).
    static GoodsImportMapping byHeaders(const SheetData& sheet);
};

/// Every write to the goods table: save, code rename, deletion, batch changes and import.
/// Each public write is one transaction; any failure rolls it back completely.
class GoodsService
{
public:
    explicit GoodsService(Dm& dm);

    /// The dialog's checks in their order (code, name, class, then for a new record the
    /// duplicate code unless the code is taken automatically, SameSpName, SameSpKg).
    /// Reads the database; throws fb::DbError on database failures.
    std::optional<GoodsFault> check(const Goods& goods, bool isNew, bool autoCode) const;

    /// Inserts a new goods row. With autoCode the code is taken anew inside the save and taken
    /// again when another client stored the same code meanwhile. Prices are rounded to PriceSet,
    /// limits to CountSet. Returns the code written. Throws fb::DbError (and std::runtime_error
    /// when no automatic code can be made).
    QString insert(Goods goods, bool autoCode, const QString& operMan);
    /// Writes the edited row (not INPUTDATE) and refreshes the goods copies in STOCKINFO.
    void update(Goods goods, const QString& operMan);
    /// The goods row with that code.
    std::optional<Goods> find(const QString& code) const;

    enum class RenameResult
    {
        Renamed,
        Blank,
        CodeExists,
        NotFound
    };
    /// Replaces the code in every bill line table, CUSTOMPRICE, STOCKINFO and ZLSPINFO in one
    /// transaction. Throws fb::DbError after rolling back.
    RenameResult renameCode(const QString& oldCode, const QString& newCode);

    /// True when a bill line, stocktaking or transfer line, order line or stock row uses the goods.
    bool isInUse(const QString& code) const;
    enum class DeleteResult
    {
        Deleted,
        InUse
    };
    /// Deletes the goods unless it is in use (test and delete in one transaction).
    DeleteResult remove(const QString& code);

    struct BatchDeleteResult
    {
        QStringList deleted;
        QStringList inUse;
        QString error; // the first delete error; the loop stopped there
    };
    /// Deletes each goods in order, collecting those in use; stops at the first error.
    BatchDeleteResult removeMany(const QStringList& codes);

    enum class BatchField
    {
        State,
        Hi,
        Low,
        Class
    };
    /// Sets one column for all the codes in one transaction. value: bool for State,
    /// Decimal for Hi/Low (rounded to CountSet), int for Class. Throws fb::DbError.
    void setForCodes(BatchField field, const QVariant& value, const QStringList& codes);
    /// Writes IMCODE = PinYinInitials(name) for each (code, name) in one transaction.
    void generateImCodes(const std::vector<std::pair<QString, QString>>& codeAndName);

    /// Imports the rows of a sheet with one class and state for all, all or nothing.
    /// Validation faults and database errors come back in the result with their messages.
    GoodsImportResult importSheet(const SheetData& sheet, const GoodsImportMapping& mapping, int classId,
                                  bool state, const QString& operMan);

    /// How often a save takes a new automatic code after another client stored the same one.
    static constexpr int kAutoCodeAttempts = 8;

private:
    QString nextAutoCode(const QString& previous) const;

    Dm& m_dm;
};

} // namespace hemu::core
