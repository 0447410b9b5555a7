/*
 * Reads and writes the .fbz format: a four-byte little-endian length of the uncompressed data
 * followed by one zlib stream. CompressStream and DecompressStream work in place on a whole
 * QByteArray. compressFile and decompressFile stream 256 KiB chunks into a QSaveFile, so the
 * target appears only when commit succeeds. Both readers test the length against the compressed
 * size with plausible before allocating or writing, and accept only a stream that inflates to
 * exactly that length with nothing after it. Deflater and Inflater own a z_stream and end it in
 * their destructors, which covers every early return.
 */
#include "common/Fbz.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include <QFile>
#include <QSaveFile>

#include <zlib.h>

namespace hemu {
namespace {

constexpr int kHeaderSize = 4;
constexpr qint64 kChunk = 256 * 1024;
// The four-byte length field limits the data to 2^32-1 bytes.
constexpr qint64 kMaxLength = std::numeric_limits<std::uint32_t>::max();
// Deflate cannot shrink data by more than about 1:1032, so a length field that claims more
// than this per compressed byte is forged or damaged; checked before allocating anything.
constexpr qint64 kMaxRatio = 1040;

// Low byte first, e.g. 300 is written as 2C 01 00 00.
void putLength(char* out, std::uint32_t n)
{
    for (int i = 0; i < kHeaderSize; ++i)
        out[i] = char((n >> (8 * i)) & 0xFF);
}

std::uint32_t getLength(const char* in)
{
    std::uint32_t n = 0;
    for (int i = 0; i < kHeaderSize; ++i)
        n |= std::uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return n;
}

// The 64 spare bytes admit tiny inputs, e.g. 10 compressed bytes allow a length of up to 10464.
bool plausible(std::uint32_t length, qint64 compressedSize)
{
    return compressedSize > 0 && qint64(length) <= compressedSize * kMaxRatio + 64;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

struct Deflater
{
    z_stream z{};
    bool ready = false;
    // ready records whether init succeeded, so the destructor ends only a stream that was set up.
    Deflater() { ready = deflateInit(&z, Z_BEST_COMPRESSION) == Z_OK; }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&z);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

struct Inflater
{
    z_stream z{};
    bool ready = false;
    Inflater() { ready = inflateInit(&z) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&z);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

Bytef* bytes(const char* p)
{
    // zlib's input pointer is not const-qualified but is only read.
    return reinterpret_cast<Bytef*>(const_cast<char*>(p));
}

} // namespace

bool CompressStream(QByteArray& data)
{
    // Empty data and data whose length would not fit the four-byte field are refused.
    if (data.isEmpty() || data.size() > kMaxLength)
        return false;
    // compressBound is the worst case; compress2 lowers bound to the size actually written, and
    // the buffer is then cut to header plus that size.
    uLongf bound = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(bound) + kHeaderSize, Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data() + kHeaderSize), &bound, bytes(data.constData()),
                  uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    putLength(out.data(), std::uint32_t(data.size()));
    out.truncate(qsizetype(bound) + kHeaderSize);
    data = out;
    return true;
}

bool DecompressStream(QByteArray& data)
{
    if (data.size() <= kHeaderSize)
        return false;
    const std::uint32_t length = getLength(data.constData());
    const qint64 compressedSize = data.size() - kHeaderSize;
    if (!plausible(length, compressedSize))
        return false;
    Inflater inf;
    if (!inf.ready)
        return false;
    // One spare byte shows a stream that holds more than the length field says. zlib counts
    // in 32 bits, so both sides are handed over in steps.
    QByteArray out(qsizetype(length) + 1, Qt::Uninitialized);
    // Steps of 2^30 bytes keep each avail_in and avail_out within zlib's 32-bit counters.
    constexpr qint64 kStep = qint64(1) << 30;
    qint64 inLeft = compressedSize;
    qint64 outLeft = out.size();
    inf.z.next_in = bytes(data.constData() + kHeaderSize);
    inf.z.next_out = reinterpret_cast<Bytef*>(out.data());
    for (;;) {
        // A new input step is handed over only after zlib has used up the previous one, and the
        // same holds for output.
        if (inf.z.avail_in == 0 && inLeft > 0) {
            inf.z.avail_in = uInt(std::min(inLeft, kStep));
            inLeft -= inf.z.avail_in;
        }
        if (inf.z.avail_out == 0 && outLeft > 0) {
            inf.z.avail_out = uInt(std::min(outLeft, kStep));
            outLeft -= inf.z.avail_out;
        }
        const int rc = inflate(&inf.z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK) // corrupt, or no progress possible: truncated input or too much output
            return false;
    }
    // total_out must equal the length exactly, and the spare byte reveals a longer stream; input
    // left unread means bytes follow the stream.
    if (inf.z.total_out != length || inf.z.avail_in != 0 || inLeft != 0)
        return false;
    out.truncate(length);
    data = out;
    return true;
}

bool compressFile(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, in.errorString());
        return false;
    }
    const qint64 size = in.size();
    if (size == 0 || size > kMaxLength) {
        setError(error,
                 size == 0 ? QStringLiteral("源文件为空") : QStringLiteral("源文件超过 4GB，无法压缩"));
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        return false;
    }
    char header[kHeaderSize];
    putLength(header, std::uint32_t(size));
    // The header records the size measured before reading, and the total check below ties the
    // written data to it.
    out.write(header, kHeaderSize);

    Deflater def;
    if (!def.ready) {
        setError(error, QStringLiteral("压缩初始化失败"));
        return false;
    }
    QByteArray inBuf;
    QByteArray outBuf(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    int flush = Z_NO_FLUSH;
    do {
        inBuf = in.read(kChunk);
        if (inBuf.isEmpty() && in.error() != QFileDevice::NoError) {
            setError(error, in.errorString());
            return false;
        }
        total += inBuf.size();
        // Z_FINISH is passed with the last chunk, or on an empty read at end of file, so deflate
        // closes the stream.
        flush = (in.atEnd() || inBuf.isEmpty()) ? Z_FINISH : Z_NO_FLUSH;
        def.z.next_in = bytes(inBuf.constData());
        def.z.avail_in = uInt(inBuf.size());
        // Output is drained until a deflate call leaves room in the buffer, which shows that it
        // has taken all the input handed to it.
        do {
            def.z.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            def.z.avail_out = uInt(outBuf.size());
            if (deflate(&def.z, flush) == Z_STREAM_ERROR) {
                setError(error, QStringLiteral("压缩失败"));
                return false;
            }
            const qint64 produced = outBuf.size() - def.z.avail_out;
            if (out.write(outBuf.constData(), produced) != produced) {
                setError(error, out.errorString());
                return false;
            }
        } while (def.z.avail_out == 0);
    } while (flush != Z_FINISH);
    if (total != size) { // the file changed while it was read
        setError(error, QStringLiteral("源文件在压缩时被修改"));
        return false;
    }
    // Every earlier return discards the QSaveFile, leaving the target untouched; only commit
    // replaces it.
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    return true;
}

bool decompressFile(const QString& source, const QString& target, QString* error)
{
    const QString corrupt = QStringLiteral("备份文件已损坏");
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, in.errorString());
        return false;
    }
    const QByteArray header = in.read(kHeaderSize);
    // A file that ends right after its header holds no stream and is refused.
    if (header.size() != kHeaderSize || in.atEnd()) {
        setError(error, corrupt);
        return false;
    }
    const std::uint32_t length = getLength(header.constData());
    // The file's size, not the bytes read so far, is weighed against the claimed length, before
    // the target is opened.
    if (!plausible(length, in.size() - kHeaderSize)) {
        setError(error, corrupt);
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        return false;
    }
    Inflater inf;
    if (!inf.ready) {
        setError(error, QStringLiteral("解压初始化失败"));
        return false;
    }
    QByteArray outBuf(kChunk, Qt::Uninitialized);
    qint64 written = 0;
    bool ended = false;
    while (!ended) {
        const QByteArray inBuf = in.read(kChunk);
        if (inBuf.isEmpty()) { // truncated: the stream never ended
            setError(error, in.error() != QFileDevice::NoError ? in.errorString() : corrupt);
            return false;
        }
        inf.z.next_in = bytes(inBuf.constData());
        inf.z.avail_in = uInt(inBuf.size());
        do {
            inf.z.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            inf.z.avail_out = uInt(outBuf.size());
            const int rc = inflate(&inf.z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress within this chunk; a stream that is really
            // truncated shows up as an empty read above.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                setError(error, corrupt);
                return false;
            }
            const qint64 produced = outBuf.size() - inf.z.avail_out;
            written += produced;
            // Checked before writing, so a stream longer than its header stops at the first chunk
            // that overshoots.
            if (written > qint64(length)) {
                setError(error, corrupt);
                return false;
            }
            if (out.write(outBuf.constData(), produced) != produced) {
                setError(error, out.errorString());
                return false;
            }
            if (rc == Z_STREAM_END) {
                ended = true;
                break;
            }
        } while (inf.z.avail_out == 0);
        // Unused input in this chunk or more of the file after the stream's end makes the backup
        // corrupt.
        if (ended && (inf.z.avail_in != 0 || !in.atEnd())) { // bytes after the stream
            setError(error, corrupt);
            return false;
        }
    }
    // A stream that ended before the claimed length is refused as well.
    if (written != qint64(length)) {
        setError(error, corrupt);
        return false;
    }
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    return true;
}

} // namespace hemu
