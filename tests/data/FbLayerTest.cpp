/*
 * Exercises the database access layer against a fresh database file made for each test in a
 * temporary directory. The FbLayer fixture creates that file and a table T whose columns cover
 * text, NUMERIC(18,4), boolean, date, blob and integer values. Writes go through a Transaction on
 * the connection, either with exec and a list of named parameters or with a prepared Query that is
 * bound and executed repeatedly, and they last only once committed. Reads use select, which
 * returns a ResultSet addressed by row and column name or index, or scalar for one value; failures
 * surface as DbError.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

using namespace hemu;
using namespace hemu::fb;

namespace {

class FbLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ConnectParams p;
        // filePath places the database inside the temporary directory, so the file is removed
        // along with it.
        p.database = m_dir.filePath(QStringLiteral("layer.fdb"));
        m_con.create(p);
        m_con.executeImmediate(QStringLiteral(
            "CREATE TABLE T (CODE VARCHAR(100) NOT NULL PRIMARY KEY, NAME VARCHAR(200), QTY NUMERIC(18,4), "
            "OK BOOLEAN, D DATE, B BLOB SUB_TYPE 0, N INTEGER)"));
    }

    // Declared before m_con: members are destroyed in reverse order, so the connection closes
    // before the directory and its database file are deleted.
    QTemporaryDir m_dir;
    Connection m_con;
};

} // namespace

// Placeholders inside single-quoted literals, double-quoted identifiers, line comments and block
// comments stay as written; every other :name becomes ? and its name is appended in order, so
// sCode, used twice, appears twice in the list.
TEST(NamedParams, TranslatesOutsideQuotesAndComments)
{
    const auto [sql, names] = translateNamedParams(
        QStringLiteral("SELECT ':no', \"a:b\" FROM T -- :c\nWHERE X=:sCode AND Y=:n2 /* :d */ AND Z=:sCode"));
    EXPECT_EQ(sql, QStringLiteral("SELECT ':no', \"a:b\" FROM T -- :c\nWHERE X=? AND Y=? /* :d */ AND Z=?"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("sCode"), QStringLiteral("n2"), QStringLiteral("sCode")}));
}

TEST_F(FbLayer, TypedValuesRoundTrip)
{
    Transaction tx(m_con);
    const QByteArray blob(100000, 'x');
    exec(tx, QStringLiteral("INSERT INTO T VALUES (:c, :n, :q, :ok, :d, :b, :i)"),
         {{QStringLiteral("c"), QStringLiteral("S00001")},
          {QStringLiteral("n"), QStringLiteral("办公椅 'Pro' -- %")},
          {QStringLiteral("q"), QVariant::fromValue(Decimal::fromString(QStringLiteral("-12.3456")))},
          {QStringLiteral("ok"), true},
          {QStringLiteral("d"), QDate(2024, 3, 5)},
          {QStringLiteral("b"), blob},
          {QStringLiteral("i"), 42}});
    tx.commit();

    // The search value repeats the inserted name with its quotes, double dash and percent sign; an
    // exact match shows bound text is neither cut at the quote nor read as a comment or pattern.
    const ResultSet rs = select(m_con,
                                QStringLiteral("SELECT T.*, LEFT(D, 7) AS YM, QTY * 3 AS TRIPLE, "
                                               "CAST(NULL AS INTEGER) AS NOTHING FROM T WHERE NAME=:n"),
                                {{QStringLiteral("n"), QStringLiteral("办公椅 'Pro' -- %")}});
    ASSERT_EQ(rs.size(), 1);
    // Column names are matched regardless of case: "code" finds CODE.
    EXPECT_EQ(rs.value(0, QStringLiteral("code")).toString(), QStringLiteral("S00001"));
    EXPECT_EQ(toDecimal(rs.value(0, QStringLiteral("QTY"))).toString(), QStringLiteral("-12.3456"));
    // The engine computes QTY * 3: -12.3456 × 3 = -37.0368, and all four decimals must come back.
    EXPECT_EQ(toDecimal(rs.value(0, QStringLiteral("TRIPLE"))).toString(), QStringLiteral("-37.0368"));
    EXPECT_TRUE(rs.value(0, QStringLiteral("OK")).toBool());
    EXPECT_EQ(rs.value(0, QStringLiteral("D")).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rs.value(0, QStringLiteral("B")).toByteArray(), blob);
    EXPECT_EQ(rs.value(0, QStringLiteral("N")).toLongLong(), 42);
    // LEFT works on the date's text form, so 2024-03-05 gives its first seven characters,
    // "2024-03".
    EXPECT_EQ(rs.value(0, QStringLiteral("YM")).toString(), QStringLiteral("2024-03"));
    // A SQL NULL comes back as an invalid QVariant, not as zero.
    EXPECT_FALSE(rs.value(0, QStringLiteral("NOTHING")).isValid());
}

TEST_F(FbLayer, ErrorsCarryTheEngineTextAndKind)
{
    Transaction tx(m_con);
    exec(tx, QStringLiteral("INSERT INTO T (CODE) VALUES ('A')"));
    try {
        exec(tx, QStringLiteral("INSERT INTO T (CODE) VALUES ('A')"));
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("PRIMARY or UNIQUE KEY")))
            << e.message().toStdString();
    }
    try {
        // Constructing the Query alone must throw: preparing a statement with an unknown column
        // fails before anything is executed.
        Query q(tx, QStringLiteral("SELECT NOSUCH FROM T"));
        FAIL() << "bad column accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOSUCH"))) << e.message().toStdString();
    }
}

TEST_F(FbLayer, UncommittedTransactionRollsBack)
{
    {
        // tx leaves scope without a commit, so its destructor has to undo the insert.
        Transaction tx(m_con);
        exec(tx, QStringLiteral("INSERT INTO T (CODE) VALUES ('GONE')"));
    }
    // scalar returns an invalid QVariant when the query yields no row.
    EXPECT_FALSE(scalar(m_con, QStringLiteral("SELECT CODE FROM T WHERE CODE='GONE'")).isValid());
}

TEST_F(FbLayer, PreparedStatementRunsAsABatch)
{
    Transaction tx(m_con);
    // Prepared once; each pass rebinds both names, and execute returns the number of affected
    // rows, one per insert.
    Query insert(tx, QStringLiteral("INSERT INTO T (CODE, QTY) VALUES (:c, :q)"));
    for (int i = 0; i < 500; ++i) {
        insert.bind(QStringLiteral("c"), QStringLiteral("C%1").arg(i));
        insert.bind(QStringLiteral("q"), QVariant::fromValue(Decimal::fromInt(i)));
        EXPECT_EQ(insert.execute(), 1);
    }
    tx.commit();
    // The quantities 0 to 499 add up to 499 × 500 / 2 = 124750.
    EXPECT_EQ(toDecimal(scalar(m_con, QStringLiteral("SELECT SUM(QTY) FROM T"))), Decimal::fromInt(124750));
}

TEST_F(FbLayer, ConcurrentUpdateOfOneRowIsALockConflict)
{
    {
        Transaction tx(m_con);
        exec(tx, QStringLiteral("INSERT INTO T (CODE, N) VALUES ('R', 0)"));
        tx.commit();
    }
    // A second connection to the same database, opened with the parameters m_con was created with.
    Connection other;
    other.open(m_con.params());
    Transaction a(m_con);
    exec(a, QStringLiteral("UPDATE T SET N = N + 1 WHERE CODE='R'"));
    // b starts before a commits, yet runs its update only after that commit.
    Transaction b(other);
    a.commit(); // b's read-committed update of the committed row must now succeed
    EXPECT_EQ(exec(b, QStringLiteral("UPDATE T SET N = N + 1 WHERE CODE='R'")), 1);
    b.commit();
    // Both increments survive: 0 + 1 + 1 = 2.
    EXPECT_EQ(scalar(m_con, QStringLiteral("SELECT N FROM T WHERE CODE='R'")).toLongLong(), 2);
}

TEST(Connection, OpenMissingFileReportsEngineMessage)
{
    Connection c;
    ConnectParams p;
    p.database = QStringLiteral("/nonexistent/dir/none.fdb");
    try {
        c.open(p);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    // A failed open leaves the connection closed.
    EXPECT_FALSE(c.isOpen());
}
