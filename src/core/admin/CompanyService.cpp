/*
 * Reads and writes the single company record of ZLCOMPANY. load takes the first row and trims
 * every column. save trims the input through trimmed, then runs an UPDATE limited to one row, and
 * inserts the row when nothing was updated. Both statements run in one transaction, which is
 * committed only after they succeed.
 */
#include "core/admin/CompanyService.h"

#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core::company {

CompanyInfo trimmed(const CompanyInfo& c)
{
    // The braced list fills CompanyInfo in its declaration order, so this order, the column order
    // of the SELECT in load and the field order must agree.
    return {c.CompanyName.trimmed(), c.CompanyAddr.trimmed(), c.CompanyPhone.trimmed(),
            c.CompanyFax.trimmed(),  c.CompanyMan.trimmed(),  c.CompanyEmail.trimmed(),
            c.CompanyURL.trimmed(),  c.CompanyNote.trimmed(), c.CompanyYB.trimmed()};
}

CompanyInfo load(fb::Connection& connection)
{
    const fb::ResultSet rs = fb::select(
        connection,
        QStringLiteral("SELECT FIRST 1 COMPANYNAME, COMPANYADDR, COMPANYPHONE, COMPANYFAX, COMPANYMAN, "
                       "COMPANYEMAIL, COMPANYURL, COMPANYNOTE, COMPANYYB FROM ZLCOMPANY"));
    CompanyInfo c;
    if (rs.isEmpty())
        return c;
    auto v = [&](int i) { return rs.value(0, i).toString().trimmed(); };
    c = {v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8)};
    return c;
}

void save(fb::Connection& connection, const CompanyInfo& info)
{
    const CompanyInfo c = trimmed(info);
    const fb::Params params{
        {QStringLiteral("sName"), c.CompanyName},   {QStringLiteral("sAddr"), c.CompanyAddr},
        {QStringLiteral("sPhone"), c.CompanyPhone}, {QStringLiteral("sFax"), c.CompanyFax},
        {QStringLiteral("sMan"), c.CompanyMan},     {QStringLiteral("sEmail"), c.CompanyEmail},
        {QStringLiteral("sUrl"), c.CompanyURL},     {QStringLiteral("sNote"), c.CompanyNote},
        {QStringLiteral("sYB"), c.CompanyYB}};
    fb::Transaction tx(connection);
    const qint64 changed = fb::exec(
        tx,
        QStringLiteral("UPDATE ZLCOMPANY SET COMPANYNAME=:sName, COMPANYADDR=:sAddr, COMPANYPHONE=:sPhone, "
                       "COMPANYFAX=:sFax, COMPANYMAN=:sMan, COMPANYEMAIL=:sEmail, COMPANYURL=:sUrl, "
                       "COMPANYNOTE=:sNote, COMPANYYB=:sYB ROWS 1"),
        params);
    // Zero changed rows means the table has no row yet, so the same parameters insert the first
    // one; ROWS 1 keeps the update to one row when there are several.
    if (changed == 0)
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO ZLCOMPANY (COMPANYNAME, COMPANYADDR, COMPANYPHONE, COMPANYFAX, COMPANYMAN, "
                     "COMPANYEMAIL, COMPANYURL, COMPANYNOTE, COMPANYYB) VALUES (:sName, :sAddr, :sPhone, "
                     ":sFax, :sMan, :sEmail, :sUrl, :sNote, :sYB)"),
                 params);
    // Reached only if neither statement threw.
    tx.commit();
}

} // namespace hemu::core::company
