#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// The rights of the logged-in operator, read once when the main window is created and
/// asked by the main menu and by every window when it opens. The built-in administrator
/// (and a process with nobody logged in) has every right.
class OperatorRights
{
public:
    struct Row
    {
        int mainKey = 0;
        int upKey = 0;
        QString enName;
        bool canPop = false;
        int ifForm = 0;
    };

    /// The rights of this process.
    static OperatorRights& current();

    /// Reads the operator's ZlUserModule rows. For "admin" nothing is read. When the rows
    /// cannot be read every governed item and control counts as withheld: a failure must
    /// not hand an operator rights he was not given. Never throws.
    void load(fb::Connection& connection, const QString& userCode);
    /// Every right granted again (admin, tests, log-out).
    void reset();

    /// True when rights apply (a non-admin operator is loaded).
    bool restricted() const { return m_restricted; }
    /// Whether the main-menu item (IfForm 1 row) is granted; nothing when no row governs it.
    std::optional<bool> menuRight(const QString& menuName) const;
    /// The rows of the controls of the window opened by menuName (UpKey = that item's MainKey).
    std::vector<Row> controlRights(const QString& menuName) const;
    /// Whether a control of that window may act (true when no row governs it).
    bool controlAllowed(const QString& menuName, const QString& controlName) const;

    /// For tests and the rights window: sets the rows directly.
    void setRows(const QString& userCode, std::vector<Row> rows);

private:
    const Row* findMenuRow(const QString& menuName) const;

    bool m_restricted = false;
    bool m_failed = false;
    QString m_userCode;
    std::vector<Row> m_rows;
};

} // namespace hemu::core
