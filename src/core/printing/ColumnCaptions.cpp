/*
 * Maps upper-case column names to the Chinese captions shown in the designer's field list. The
 * table is built once, on the first call, from a fixed list of name/caption pairs. Each lookup
 * upper-cases the requested name, so "cusname" and "CUSNAME" give the same caption, and an unknown
 * name gives an empty string.
 */
#include "core/printing/ColumnCaptions.h"

#include <QHash>

namespace hemu::printing {

QString columnCaption(const QString& column)
{
    // A function-local static is initialised only once, even when the first calls come
    // concurrently, and the hash is only read after that.
    static const QHash<QString, QString> captions = [] {
        // Some captions are shared by several columns: SPINPRICE and MYPRICE both read 成本价, and
        // BILLTYPE and STYPE both read 单据类型. Keys must stay distinct, because a repeated key would
        // keep only its last caption.
        const std::pair<const char*, const char*> list[] = {
            {"BILLCODE", "单据编号"},
            {"BILLTYPE", "单据类型"},
            {"DDATE", "业务日期"},
            {"ODATE", "交货日期"},
            {"BILLMAN", "经手人"},
            {"CUSCODE", "客户/供应商编码"},
            {"CUSNAME", "客户/供应商名称"},
            {"CUSADDR", "地址"},
            {"CUSPHONE", "电话"},
            {"CUSMAN", "联系人"},
            {"BILLMONEY", "单据金额"},
            {"BILLQTY", "单据数量"},
            {"YHMONEY", "优惠金额"},
            {"YSMONEY", "应收/应付金额"},
            {"GETEDMONEY", "已结金额"},
            {"NOGETMONEY", "未结金额"},
            {"ISOVER", "已结清"},
            {"MONEYTYPE", "结算方式"},
            {"SHTYPE", "送货方式"},
            {"CARNO", "车牌号"},
            {"WLMONEY", "运输费用"},
            {"FPCODE", "发票号"},
            {"DBILLCODE", "订单号"},
            {"BILLDHQTY", "已到货数量"},
            {"CKNAME", "仓库"},
            {"OUTCK", "调出仓库"},
            {"INCK", "调入仓库"},
            {"MYBILLCODE", "自定义单号"},
            {"BILLNOTE", "摘要说明"},
            {"ISSH", "已审核"},
            {"SHMAN", "审核人"},
            {"ISPRINT", "已打印"},
            {"OPERMAN", "制单人"},
            {"INPUTDATE", "录入时间"},
            {"LASTDATE", "修改时间"},
            {"INOUTTYPE", "出入库类型"},
            {"DEPTID", "部门ID"},
            {"LRMAN", "领用人"},
            {"BANKCODE", "帐户编码"},
            {"BANKNAME", "结算帐户"},
            {"YSYF", "冲预收预付"},
            {"SH", "行号"},
            {"SPCODE", "商品编码"},
            {"SPNAME", "商品名称"},
            {"SPKG", "规格型号"},
            {"SPDW", "计量单位"},
            {"SPPINPAI", "品牌"},
            {"SPCOLOR", "颜色"},
            {"SPSN", "条形码"},
            {"SPPRICE", "单价"},
            {"SPQTY", "数量"},
            {"JK", "折扣"},
            {"JKPRICE", "折后单价"},
            {"SPMONEY", "金额"},
            {"SPINPRICE", "成本价"},
            {"SPINMONEY", "成本金额"},
            {"SPNOTE", "备注"},
            {"SPDHQTY", "已到货数量"},
            {"SPSYSQTY", "系统数量"},
            {"SPPDQTY", "盘点数量"},
            {"SPOUTPRICE", "售价"},
            {"SPPRINTQTY", "打印份数"},
            {"MYPRICE", "成本价"},
            {"MYMONEY", "利润"},
            {"STYPE", "单据类型"},
            {"CLASSNAME", "部门"},
            {"SPLOW", "库存下限"},
            {"SPHI", "库存上限"},
            {"SPSTATE", "在用"},
            {"IMCODE", "拼音简码"},
        };
        QHash<QString, QString> h;
        // Keys are stored upper-case as written, which the toUpper() lookup relies on; captions
        // are decoded from UTF-8.
        for (const auto& [k, v] : list)
            h.insert(QLatin1String(k), QString::fromUtf8(v));
        return h;
    }();
    // QHash::value returns an empty QString for a missing key.
    return captions.value(column.toUpper());
}

} // namespace hemu::printing
