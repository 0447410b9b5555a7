#pragma once

#include <QByteArray>
#include <QString>

namespace hemu {

// Backup files (".fbz"): the length of the original data as a 4-byte little-endian integer,
// followed by one zlib stream (two-byte header, deflate data at level 9, Adler-32 trailer).

/// Replaces data by its .fbz form. False for empty data, data of 4 GiB or more (the length
/// field cannot hold it) or a zlib failure; data is then left unchanged.
bool CompressStream(QByteArray& data);
/// Replaces .fbz data by the original bytes. False — data left unchanged — when the data is
/// shorter than the length field, the zlib stream is corrupt or truncated, it inflates to more
/// or fewer bytes than the length field says, or bytes follow the end of the stream.
bool DecompressStream(QByteArray& data);

/// Compresses a file into an .fbz file without holding either in memory. The target is
/// replaced only on success. On failure *error (when given) tells why.
bool compressFile(const QString& source, const QString& target, QString* error = nullptr);
/// Restores the original file from an .fbz file, with the checks of DecompressStream. The
/// target is written only when the whole stream checked out.
bool decompressFile(const QString& source, const QString& target, QString* error = nullptr);

} // namespace hemu
