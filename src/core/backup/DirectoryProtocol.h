#pragma once

#include <QByteArray>
#include <QString>

namespace hemu::backup::dirproto {

// The directory service's line protocol (see docs/network.md). Lines are UTF-8 ended by
// CR LF. "dir" is open to anyone; "bak" and "DBK" need the client to prove that it knows
// the database password first:
//   C: AUTH            S: NONCE <64 hex digits>
//   C: PROOF <hex>     S: OK   |   ERR <text> (and the service closes the connection)
// where the proof is HMAC-SHA256(key = password as UTF-8, message = kProofLabel + nonce).

constexpr quint16 kPort = 9290;
/// Every block of a DBK transfer is exactly min(kBlockSize, size − offset) bytes long.
constexpr qint64 kBlockSize = 64 * 1024;
/// Longest line either side accepts; a longer one is a protocol error.
constexpr int kMaxLine = 4096;

inline constexpr char kProofLabel[] = "hemu-dirsvc-auth-v1:";
inline constexpr char kAuth[] = "AUTH";
inline constexpr char kNonce[] = "NONCE ";
inline constexpr char kProof[] = "PROOF ";
inline constexpr char kOk[] = "OK";
inline constexpr char kErr[] = "ERR ";
inline constexpr char kEnd[] = "END";

/// 32 random bytes from the system's generator, as 64 lower-case hex digits.
QByteArray newNonce();
/// The proof for a nonce, as 64 lower-case hex digits.
QByteArray proof(const QString& password, const QByteArray& nonce);
/// Compares two proofs in time that does not depend on where they differ.
bool sameProof(const QByteArray& a, const QByteArray& b);

} // namespace hemu::backup::dirproto
