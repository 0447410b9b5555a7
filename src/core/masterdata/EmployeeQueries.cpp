/*
 * Describes the employee master list for masterListQuery: the searchable columns with their
 * captions, the table, the sort order and the state values. The descriptions are built once in
 * function-local statics and returned by reference.
 */
#include "core/masterdata/EmployeeQueries.h"

namespace hemu::core {

const std::vector<SearchField>& employeeSearchFields()
{
    static const std::vector<SearchField> fields = {
        {QStringLiteral("EmpCode"), QStringLiteral("工号")},
        {QStringLiteral("EmpName"), QStringLiteral("姓名")},
        {QStringLiteral("EmpSex"), QStringLiteral("性别")},
        {QStringLiteral("EmpPhone"), QStringLiteral("联系电话")},
        {QStringLiteral("EmpAddr"), QStringLiteral("联系地址")},
        {QStringLiteral("EmpState"), QStringLiteral("职员状态")},
        {QStringLiteral("IMCode"), QStringLiteral("拼音简码")},
        {QStringLiteral("EmpNote"), QStringLiteral("备注说明")},
    };
    return fields;
}

// Built on first call from the search-field list above. C++ guarantees the static is initialised
// once even when several threads call this at the same time.
const MasterListShape& employeeListShape()
{
    static const MasterListShape shape{
        QStringLiteral("ZLEMPLOYEE"),
        QStringLiteral("EMPCODE ASC"),
        employeeSearchFields(),
        {QStringLiteral("EMPCODE"), QStringLiteral("EMPNAME"), QStringLiteral("EMPPHONE"),
         QStringLiteral("EMPADDR"), QStringLiteral("IMCODE")},
        QStringLiteral("EMPSTATE"),
        {QStringLiteral("EMPSTATE")},
        QStringLiteral("在职"),
        QStringLiteral("离职"),
    };
    return shape;
}

ListQuery employeeListQuery(const MasterFilter& filter)
{
    return masterListQuery(employeeListShape(), filter);
}

} // namespace hemu::core
