/*
 * Factory functions for import outcomes: a refusal keeps ok false and inserted 0, and only done
 * marks success with its row count.
 */
#include "core/masterdata/ImportOutcome.h"

namespace hemu::core {

ImportOutcome ImportOutcome::refused(MessageKind kind, const QString& message)
{
    ImportOutcome o;
    o.kind = kind;
    o.message = message;
    return o;
}

ImportOutcome ImportOutcome::blankCode()
{
    return refused(MessageKind::Tip,
                   QStringLiteral("编码列有空值，不能导入，请打开EXCEL文件填写好编码列的内容。"));
}

ImportOutcome ImportOutcome::done(int rows)
{
    ImportOutcome o;
    o.ok = true;
    o.inserted = rows;
    o.kind = MessageKind::Notice;
    o.message = QStringLiteral("本次导入操作已完成。");
    return o;
}

} // namespace hemu::core
