/*
 * Stores custom column captions in the SYSFIELDINFO table and decides, by window name, which
 * caption flag a window uses and whether its captions are locked. saveFieldCaption checks whether
 * a row exists, then updates or inserts inside one transaction that commits only at the end. The
 * two window lookups compare names without regard to case.
 */
#include "core/framework/FieldCaptions.h"

#include <QStringList>

#include "data/fb/Connection.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {

void saveFieldCaption(fb::Connection& connection, const QString& table, const QString& field,
                      const QString& caption, const QString& flag)
{
    fb::Transaction tx(connection);
    QString where = QStringLiteral(" WHERE FTABLENAME=:sTName AND FFIELDNAME=:sFName");
    fb::Params keys{{QStringLiteral("sTName"), table}, {QStringLiteral("sFName"), field}};
    // A flag of only blanks counts as empty, so no FLAG condition is added and rows of every flag
    // match.
    if (!flag.trimmed().isEmpty()) {
        where += QStringLiteral(" AND FLAG=:sFlag");
        keys.push_back({QStringLiteral("sFlag"), flag});
    }
    // The same WHERE text and keys serve both the existence check and the update, so both look at
    // the same rows.
    const bool exists =
        fb::scalar(tx, QStringLiteral("SELECT FIRST 1 1 FROM SYSFIELDINFO") + where, keys).isValid();
    fb::Params values = keys;
    values.push_back({QStringLiteral("sShow"), caption});
    // The update also writes FLAG. With an empty flag, every matched row of the table and field
    // gets the caption and the empty flag.
    if (exists) {
        values.push_back({QStringLiteral("sNewFlag"), flag});
        fb::exec(tx, QStringLiteral("UPDATE SYSFIELDINFO SET SHOWNAME=:sShow, FLAG=:sNewFlag") + where,
                 values);
    } else {
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, SHOWNAME, FLAG) VALUES (:sTName, "
                     ":sFName, :sShow, :sNewFlag)"),
                 {{QStringLiteral("sTName"), table},
                  {QStringLiteral("sFName"), field},
                  {QStringLiteral("sShow"), caption},
                  {QStringLiteral("sNewFlag"), flag}});
    }
    // Nothing is committed unless this line is reached; an exception from scalar or exec leaves
    // the transaction uncommitted.
    tx.commit();
}

QString fieldFlagForWindow(const QString& windowName)
{
    static const QStringList kinds = {
        QStringLiteral("SXCH"), QStringLiteral("SXTH"),  QStringLiteral("CKJH"),  QStringLiteral("CKTH"),
        QStringLiteral("SPRK"), QStringLiteral("SPCK"),  QStringLiteral("LRCH"),  QStringLiteral("LRTH"),
        QStringLiteral("SCRK"), QStringLiteral("CKJHD"), QStringLiteral("SXCHD"), QStringLiteral("ZLBANK")};
    // The match must equal "frm" plus the kind exactly, so "frmSXCHD" finds "SXCHD" and not
    // "SXCH".
    for (const QString& k : kinds)
        if (windowName.compare(QStringLiteral("frm") + k, Qt::CaseInsensitive) == 0)
            return k;
    return {};
}

bool captionsLockedForWindow(const QString& windowName)
{
    static const QStringList locked = {QStringLiteral("frmInitGetMoney"), QStringLiteral("frmInitPayMoney"),
                                       QStringLiteral("frmYsMoney"),      QStringLiteral("frmYfMoney"),
                                       QStringLiteral("frmSXSK"),         QStringLiteral("frmJHFK"),
                                       QStringLiteral("frmSZMoney"),      QStringLiteral("frmBankDetail")};
    for (const QString& w : locked)
        if (windowName.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace hemu::core
