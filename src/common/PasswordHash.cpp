/*
 * Wraps libsodium's Argon2id string API. Every hash or verify first makes sure sodium_init has run
 * once in the process. Hashing uses the interactive cost unless a test has switched to the
 * minimum. Verification takes only trimmed strings that start with "$argon2" and fit libsodium's
 * fixed-size buffer.
 */
#include "common/PasswordHash.h"

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include <sodium.h>

namespace hemu {
namespace {

void initSodium()
{
    static std::once_flag once;
    static bool ok = false;
    // call_once runs the init a single time even when threads race. A failed init is remembered,
    // and every later call throws.
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

// Atomic, so the switch can be set in one thread and read in another without a lock.
std::atomic<bool> g_minimumCost{false};

bool fastMode()
{
    return g_minimumCost.load();
}

} // namespace

void useMinimumHashCostForTests()
{
    g_minimumCost = true;
}

QString hashSecret(const QString& secret)
{
    initSodium();
    const QByteArray pw = secret.toUtf8();
    const bool fast = fastMode();
    const unsigned long long ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // libsodium writes a zero-terminated ASCII string into this buffer, so fromLatin1 reads it
    // intact.
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), pw.constData(), static_cast<unsigned long long>(pw.size()), ops, mem) !=
        0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out.data());
}

bool verifySecret(const QString& stored, const QString& typed)
{
    if (!isSecretHash(stored))
        return false;
    initSodium();
    // Surrounding blanks in a stored value do not stop it from verifying.
    const QByteArray hash = stored.trimmed().toLatin1();
    // The terminating zero needs one byte, so a hash of STRBYTES characters or more cannot fit.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    // The verifier reads a zero-terminated string of at most STRBYTES.
    std::array<char, crypto_pwhash_STRBYTES> buf{};
    std::copy(hash.begin(), hash.end(), buf.begin());
    const QByteArray pw = typed.toUtf8();
    // libsodium returns 0 only when the password matches.
    return crypto_pwhash_str_verify(buf.data(), pw.constData(), static_cast<unsigned long long>(pw.size())) ==
           0;
}

bool isSecretHash(const QString& stored)
{
    return stored.trimmed().startsWith(QLatin1String("$argon2"));
}

} // namespace hemu
