/*
 * Checks hashSecret, which turns a secret into a salted Argon2id text, and verifySecret, which
 * accepts a secret only against such a text made from the same secret. Text that is no well-formed
 * hash, including the plain secret itself, does not verify.
 */
#include "common/PasswordHash.h"

#include <gtest/gtest.h>

using namespace hemu;

TEST(PasswordHash, VerifiesOnlyTheSameSecret)
{
    hemu::useMinimumHashCostForTests();
    // The empty secret is hashed and checked like any other.
    for (const QString& secret : {QString(), QStringLiteral("admin"), QStringLiteral("密码 123")}) {
        const QString stored = hashSecret(secret);
        EXPECT_TRUE(isSecretHash(stored));
        EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
        EXPECT_NE(stored, secret);
        EXPECT_TRUE(verifySecret(stored, secret));
        EXPECT_FALSE(verifySecret(stored, secret + QLatin1Char('x')));
        // Salted: the same secret gives a different text each time.
        EXPECT_NE(hashSecret(secret), stored);
    }
    EXPECT_FALSE(verifySecret(hashSecret(QStringLiteral("a")), QString()));
}

TEST(PasswordHash, RejectsWhatIsNoHash)
{
    EXPECT_FALSE(verifySecret(QString(), QString()));
    // A stored value equal to the secret is refused, so plain-text storage does not pass.
    EXPECT_FALSE(verifySecret(QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_FALSE(verifySecret(QStringLiteral("$argon2id$garbage"), QStringLiteral("x")));
    EXPECT_FALSE(
        verifySecret(QStringLiteral("$argon2id$") + QString(500, QLatin1Char('a')), QStringLiteral("x")));
}
