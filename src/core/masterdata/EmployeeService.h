#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/framework/SheetTable.h"
#include "core/masterdata/Employee.h"
#include "core/masterdata/MasterRecord.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// Which Excel column feeds which employee column; -1 = not mapped.
struct EmployeeImportMapping
{
    int code = -1;
    int name = -1;
    int sex = -1;
    int phone = -1;
    int addr = -1;
    int date = -1;
    int note = -1;

    /// The captions of the mapping combos, in their order: 工号, 姓名, 姓别 … 备注.
    static QStringList captions();
    /// Maps the sheet's columns whose header equals a caption ("性别" also maps 姓别).
    static EmployeeImportMapping byHeaders(const SheetData& sheet);
    /// The field fed by the combo at that index of captions(); null for an unknown index.
    int* slot(int comboIndex);
    /// The template workbook's sheet: the headers (性别 spelled properly) and one example row.
    static SheetTable templateTable();
};

/// Every write to the employee table: save, deletion, quick-search codes, import and the
/// default handler setting. Each public write is one transaction.
class EmployeeService
{
public:
    explicit EmployeeService(Dm& dm);

    /// The dialog's checks in their order: code, name, sex, department, state, and for a new
    /// record with a typed code a code already present. Throws fb::DbError.
    std::optional<FieldFault> check(const Employee& employee, bool isNew, bool autoCode) const;

    /// Inserts a new employee. With autoCode the "E" code is taken here and again after a
    /// unique-key conflict. Returns the code written. Throws fb::DbError (std::runtime_error
    /// when no automatic code can be made).
    QString insert(Employee employee, bool autoCode, const QString& operMan);
    /// Writes the edited employee found by oldCode; the code itself may change (bills keep
    /// the name, not the code). Throws fb::DbError (a unique-key error for a taken code).
    void update(const QString& oldCode, const Employee& employee, const QString& operMan);
    std::optional<Employee> find(const QString& code) const;
    /// Deletes the employee; bills that name him keep the name. Throws fb::DbError.
    void remove(const QString& code);
    /// Writes IMCODE = PinYinInitials(name) for each (code, name) in one transaction.
    void generateImCodes(const std::vector<std::pair<QString, QString>>& codeAndName);

    /// Makes the trimmed name the default handler of new bills: SysSet.ini key DefaultEmp and
    /// the setting. False when the file cannot be written.
    bool setDefaultEmp(const QString& name);

    /// Imports the rows of a sheet with one department and state for all, all or nothing.
    ImportOutcome importSheet(const SheetData& sheet, const EmployeeImportMapping& mapping, int classId,
                              bool state, const QString& operMan);

    static constexpr int kAutoCodeAttempts = 8;

private:
    Dm& m_dm;
};

} // namespace hemu::core
