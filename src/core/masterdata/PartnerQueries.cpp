/*
 * Fixed description of how the partner table ZLCUSTOM is listed, built once as function statics
 * and turned into a statement by masterListQuery.
 */
#include "core/masterdata/PartnerQueries.h"

namespace hemu::core {

const std::vector<SearchField>& partnerSearchFields()
{
    // Mixed-case column names work because masterListQuery matches them without case and
    // upper-cases them; the order is the combo box's order.
    static const std::vector<SearchField> fields = {
        {QStringLiteral("CusCode"), QStringLiteral("编码")},
        {QStringLiteral("CusName"), QStringLiteral("名称")},
        {QStringLiteral("CusMan"), QStringLiteral("联系人")},
        {QStringLiteral("CusAddr"), QStringLiteral("联系地址")},
        {QStringLiteral("CusPhone"), QStringLiteral("联系电话")},
        {QStringLiteral("CusEmail"), QStringLiteral("电子邮箱")},
        {QStringLiteral("CusUrl"), QStringLiteral("公司网址")},
        {QStringLiteral("CusFax"), QStringLiteral("传真号码")},
        {QStringLiteral("CusBank"), QStringLiteral("开户行")},
        {QStringLiteral("CusAccNo"), QStringLiteral("帐号")},
        {QStringLiteral("CusTaxNo"), QStringLiteral("税号")},
        {QStringLiteral("IMCode"), QStringLiteral("拼音简码")},
        {QStringLiteral("CUSNOTE"), QStringLiteral("备注说明")},
    };
    return fields;
}

const MasterListShape& partnerListShape()
{
    static const MasterListShape shape{
        QStringLiteral("ZLCUSTOM"),
        QStringLiteral("CUSCODE ASC"),
        partnerSearchFields(),
        {QStringLiteral("CUSCODE"), QStringLiteral("CUSNAME"), QStringLiteral("CUSMAN"),
         QStringLiteral("CUSPHONE"), QStringLiteral("CUSADDR"), QStringLiteral("IMCODE")},
        QStringLiteral("CUSSTATE"),
        {},
        QStringLiteral("启用"),
        QStringLiteral("停用"),
    };
    return shape;
}

ListQuery partnerListQuery(const MasterFilter& filter)
{
    return masterListQuery(partnerListShape(), filter);
}

} // namespace hemu::core
