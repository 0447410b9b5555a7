/*
 * Builds and checks the authentication values of the directory protocol: a random nonce the
 * service hands out, and the HMAC proof over it that each side computes and compares.
 */
#include "core/backup/DirectoryProtocol.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace hemu::backup::dirproto {

QByteArray newNonce()
{
    quint32 words[8];
    // Eight 32-bit words fill 32 bytes, which toHex turns into the 64 digits a NONCE line carries.
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

QByteArray proof(const QString& password, const QByteArray& nonce)
{
    return QMessageAuthenticationCode::hash(QByteArray(kProofLabel) + nonce, password.toUtf8(),
                                            QCryptographicHash::Sha256)
        .toHex();
}

bool sameProof(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Every byte pair is XORed into diff whatever earlier bytes held, so the loop always runs the
    // full length.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace hemu::backup::dirproto
