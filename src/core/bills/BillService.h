#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "core/bills/BillDocument.h"
#include "data/ColumnWidths.h"

namespace hemu {
class Dm;
}
namespace hemu::fb {
class Connection;
class Transaction;
} // namespace hemu::fb

namespace hemu::bills {

struct BillKind;

/// How a state-changing action on a stored bill ended when it did not throw.
enum class BillOutcome
{
    Done,
    NotFound,       // no bill of this kind with this code
    AlreadyAudited, // audit of an audited bill; edit or delete of an audited bill
    NotAudited,     // un-audit of a draft
    Settled,        // un-audit refused: a receipt or payment line refers to the bill
    SameWarehouses  // audit refused: a transfer whose source and destination are one warehouse
};

/// Save, audit, un-audit, delete and load of every trade bill kind, driven by the kind table.
///
/// Each action is one transaction on the data module's connection; anything that fails
/// rolls the whole action back and throws fb::DbError with the engine's message. State
/// changes are guarded updates (`… WHERE BILLCODE=:c AND ISSH …`), so an audit or un-audit is
/// applied once even when two clients act on one bill at the same moment.
class BillService
{
public:
    /// Works on the data module's connection as its logged-in operator. Every action below
    /// first asks the operator's rights for its button of the kind's list window (新建 btnAdd,
    /// 修改 btnMod, 审核 btnSh, 去审 btnNoSh, 删除 btnDel) and throws core::RightWithheld (a
    /// fb::DbError) when they withhold it.
    explicit BillService(Dm& dm);
    /// Works on any connection (a second client in tests and tools) as the given operator;
    /// the operation log is written only when a data module is given.
    BillService(fb::Connection& connection, QString operName, Dm* log = nullptr);

    /// Inserts a new draft: the code is taken again inside the transaction (the code shown
    /// when the bill was opened may be replaced) and taken once more when another client
    /// stored the same code meanwhile. Writes the code into doc.header.code and returns it.
    QString saveNew(const BillKind& kind, BillDocument& doc, const QDate& today = QDate::currentDate());

    /// Rewrites a draft's header and lines; lines no longer in the document are deleted in
    /// the same transaction. ISSH and ISOVER become false. Refuses (AlreadyAudited) a bill that
    /// was audited meanwhile, so an edit never hides audited stock moves. With the header's
    /// lastDate (the LASTDATE read when the bill was loaded) a draft another client saved
    /// since is not overwritten: throws fb::DbError with the words that say so.
    BillOutcome saveEdited(const BillKind& kind, const BillDocument& doc);

    /// Audits a stored draft: marks it audited by `operName`, applies the stock update rule to
    /// every stored line and advances a linked order. `fromList` is the list's audit, which
    /// also sets ISOVER = (YSMONEY = GETEDMONEY) for the kinds that keep it. Retried on a lock
    /// conflict with another client. A transfer from a warehouse into itself is refused
    /// (SameWarehouses): it would average the cost with no stock moving.
    BillOutcome audit(const BillKind& kind, const QString& code, bool fromList);
    /// Un-audits an audited bill: reverses the stock moves and the order progress. Refused
    /// (Settled) while a receipt or payment line refers to the bill.
    BillOutcome unaudit(const BillKind& kind, const QString& code);
    /// Deletes a draft with its lines.
    BillOutcome remove(const BillKind& kind, const QString& code);

    /// The same actions inside the caller's transaction (no retry, no commit).
    static BillOutcome auditIn(fb::Transaction& tx, const BillKind& kind, const QString& code,
                               const QString& operName, bool fromList);
    static BillOutcome unauditIn(fb::Transaction& tx, const BillKind& kind, const QString& code,
                                 const QString& operName);

    /// Reads a bill; nothing when the code is not a bill of this kind.
    std::optional<BillDocument> load(const BillKind& kind, const QString& code);
    /// True when a receipt or payment line refers to the bill (CheckSXSKBill / CheckJHFKBill).
    bool isSettledAgainst(const BillKind& kind, const QString& code);
    /// Marks a bill printed.
    void markPrinted(const BillKind& kind, const QString& code);

    /// Whether the bill exists (HaveValue on the header table's BillCode).
    bool exists(const BillKind& kind, const QString& code);

private:
    /// Throws fb::DbError naming the first header field too long for its column.
    void refuseTooLongHeader(const BillKind& kind, const BillHeader& header);

    fb::Connection& m_connection;
    QString m_operName;
    Dm* m_log = nullptr;
    std::optional<ColumnWidths> m_widths; // without a Dm: read from the connection once
};

} // namespace hemu::bills
