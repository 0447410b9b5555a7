#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "data/Dm.h"

namespace hemu::test {

/// A fresh program folder with its own account set "test" for one test.
///
/// The template database is built once per schema version and cached under HEMU_TEST_TMP
/// (or the system temp folder); each fixture copies it, so a test starts from an empty
/// account set in milliseconds. The fixture points AppPaths at its folder, opens the account
/// set in a Dm that becomes Dm::current(), logs in as admin, and undoes all of it on destruction.
class TestAccountSet
{
public:
    TestAccountSet();
    ~TestAccountSet();
    TestAccountSet(const TestAccountSet&) = delete;
    TestAccountSet& operator=(const TestAccountSet&) = delete;

    Dm& dm() { return *m_dm; }
    fb::Connection& connection() { return m_dm->connection(); }
    /// Program folder with a trailing '/'.
    QString programDir() const;
    QString accountSetPath() const;

    /// Path of the cached template (built on first use).
    static QString templatePath();
    /// Makes the account set one of the first layout, as an earlier program left it (no
    /// monthly in/out totals, version 1), and opens it again.
    void reopenAsFirstLayout();

    /// Makes a second, independent connection to the same account set (concurrency tests).
    std::unique_ptr<fb::Connection> openSecondConnection() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Dm> m_dm;
};

} // namespace hemu::test
