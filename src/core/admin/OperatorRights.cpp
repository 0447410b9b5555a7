/*
 * Holds one process-wide set of right rows for the logged-in operator and answers menu and control
 * questions from it. load and setRows first reset the state, then fill rows only for a non-admin
 * code. Menu rows are those with IfForm 1, and a window's control rows are those whose UpKey
 * equals that menu row's MainKey. Every question answers "no restriction" while unrestricted and
 * falls back to a default when no row matches.
 */
#include "core/admin/OperatorRights.h"

#include "core/admin/OperatorService.h"
#include "data/RightsCatalogue.h"
#include "data/fb/ResultSet.h"

namespace hemu::core {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

OperatorRights& OperatorRights::current()
{
    static OperatorRights rights;
    return rights;
}

void OperatorRights::load(fb::Connection& connection, const QString& userCode)
{
    // Resets first so that rows and flags of a previous operator never survive into this one.
    reset();
    m_userCode = userCode.trimmed();
    if (operators::isAdminCode(m_userCode))
        return;
    m_restricted = true;
    try {
        const fb::ResultSet rs =
            fb::select(connection,
                       QStringLiteral("Select MAINKEY, UPKEY, ModuleEnName,CanPop, IFFORM from "
                                      "ZlUserModule Where UserCode=:sCode"),
                       {{QStringLiteral("sCode"), m_userCode}});
        for (int i = 0; i < rs.size(); ++i)
            m_rows.push_back({rs.value(i, 0).toInt(), rs.value(i, 1).toInt(),
                              rs.value(i, 2).toString().trimmed(), rs.value(i, 3).toInt() == 1,
                              rs.value(i, 4).toInt()});
    } catch (...) {
        // The catalogue stands in for the unreadable rows, every right withheld.
        m_rows.clear();
        m_failed = true;
        for (const RightEntry& e : rightsCatalogue())
            m_rows.push_back({e.mainKey, e.upKey, e.moduleEnName, false, e.ifForm});
    }
}

void OperatorRights::reset()
{
    m_restricted = false;
    m_failed = false;
    m_userCode.clear();
    m_rows.clear();
}

void OperatorRights::setRows(const QString& userCode, std::vector<Row> rows)
{
    reset();
    m_userCode = userCode.trimmed();
    m_restricted = !operators::isAdminCode(m_userCode);
    if (m_restricted)
        m_rows = std::move(rows);
}

const OperatorRights::Row* OperatorRights::findMenuRow(const QString& menuName) const
{
    for (const Row& r : m_rows)
        if (r.ifForm == 1 && sameName(r.enName, menuName))
            return &r;
    return nullptr;
}

std::optional<bool> OperatorRights::menuRight(const QString& menuName) const
{
    if (!m_restricted)
        return std::nullopt;
    if (const Row* r = findMenuRow(menuName))
        return r->canPop;
    return std::nullopt;
}

std::vector<OperatorRights::Row> OperatorRights::controlRights(const QString& menuName) const
{
    std::vector<Row> out;
    if (!m_restricted)
        return out;
    const Row* menu = findMenuRow(menuName);
    if (!menu)
        return out;
    for (const Row& r : m_rows)
        if (r.upKey == menu->mainKey)
            out.push_back(r);
    return out;
}

bool OperatorRights::controlAllowed(const QString& menuName, const QString& controlName) const
{
    // When unrestricted, or when the menu has no row, controlRights is empty and the loop falls
    // through to true; otherwise the first row with the control's name decides.
    for (const Row& r : controlRights(menuName))
        if (sameName(r.enName, controlName))
            return r.canPop;
    return true;
}

} // namespace hemu::core
