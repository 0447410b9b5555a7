/*
 * Checks the fbz container: a four-byte little-endian count of the uncompressed bytes, followed by
 * a zlib stream made at level 9. CompressStream produces it in memory and compressFile on disk,
 * byte for byte the same. Decompression is refused when the body fails to inflate to exactly the
 * stated length or has bytes after it. On refusal the in-memory buffer keeps its input and a file
 * target keeps its old contents. The helpers build a repeatable sample and rewrite the length
 * field to forge damaged streams.
 */
#include "common/Fbz.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace hemu;

namespace {

// The fixed seed makes every call return the same 300000 bytes. Every seventh byte spans all 256
// values and the rest only 16, so the data compresses without collapsing to a trivial stream.
QByteArray sample()
{
    QByteArray data;
    QRandomGenerator rng(42);
    for (int i = 0; i < 300000; ++i) // compressible but not trivial, and larger than one chunk
        data.append(char(rng.bounded(i % 7 == 0 ? 256 : 16)));
    return data;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// Reads bytes 0 to 3 as a little-endian unsigned count; the buffer must hold at least four bytes.
quint32 lengthField(const QByteArray& fbz)
{
    return quint32(quint8(fbz[0])) | quint32(quint8(fbz[1])) << 8 | quint32(quint8(fbz[2])) << 16 |
           quint32(quint8(fbz[3])) << 24;
}

// Overwrites only the four header bytes and leaves the zlib body as it was, so the header and body
// can be made to disagree.
void setLengthField(QByteArray& fbz, quint32 n)
{
    for (int i = 0; i < 4; ++i)
        fbz[i] = char((n >> (8 * i)) & 0xFF);
}

} // namespace

TEST(Fbz, RoundTripAndLayout)
{
    const QByteArray original = sample();
    QByteArray data = original;
    ASSERT_TRUE(CompressStream(data));
    EXPECT_LT(data.size(), original.size());
    EXPECT_EQ(lengthField(data), quint32(original.size()));
    EXPECT_EQ(quint8(data[4]), 0x78); // zlib header
    EXPECT_EQ(quint8(data[5]), 0xDA); // ... of maximum compression

    // The body is exactly what compress2 at level 9 makes.
    uLongf size = compressBound(uLong(original.size()));
    // compressBound gives the largest size compress2 could need. size is then cut to what
    // compress2 actually wrote, so the comparison covers only real output.
    QByteArray expected(qsizetype(size), Qt::Uninitialized);
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &size,
                        reinterpret_cast<const Bytef*>(original.constData()), uLong(original.size()), 9),
              Z_OK);
    expected.truncate(qsizetype(size));
    EXPECT_EQ(data.mid(4), expected);

    ASSERT_TRUE(DecompressStream(data));
    EXPECT_EQ(data, original);

    // A single byte also round-trips.
    QByteArray one("x");
    ASSERT_TRUE(CompressStream(one));
    ASSERT_TRUE(DecompressStream(one));
    EXPECT_EQ(one, QByteArray("x"));
}

TEST(Fbz, EmptyInputFails)
{
    QByteArray empty;
    EXPECT_FALSE(CompressStream(empty));
    EXPECT_FALSE(DecompressStream(empty));
    // A header that claims five bytes but has no zlib body after it must fail.
    QByteArray headerOnly("\x05\x00\x00\x00", 4);
    EXPECT_FALSE(DecompressStream(headerOnly));
}

TEST(Fbz, DamagedStreamsAreRejectedAndLeftUnchanged)
{
    QByteArray good = sample();
    ASSERT_TRUE(CompressStream(good));
    const quint32 n = lengthField(good);

    struct Case
    {
        const char* name;
        QByteArray data;
    };
    // Each case changes one thing in an otherwise valid stream: the stated length, the end of the
    // body, one byte in the middle, extra bytes after it, or a body that is not zlib at all.
    std::vector<Case> cases;
    QByteArray shorter = good;
    setLengthField(shorter, n - 1);
    cases.push_back({"length one less", shorter});
    QByteArray longer = good;
    setLengthField(longer, n + 1);
    cases.push_back({"length one more", longer});
    QByteArray forged = good;
    setLengthField(forged, 0xFFFFFFFFu); // must not allocate 4 GiB for a few hundred KiB
    cases.push_back({"absurd length", forged});
    cases.push_back({"truncated", good.left(good.size() / 2)});
    cases.push_back({"trailer cut", good.left(good.size() - 1)});
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
    cases.push_back({"flipped byte", flipped});
    cases.push_back({"trailing bytes", good + QByteArray("junk")});
    // Length field 16, followed by 20 bytes of plain text, 24 bytes in all.
    cases.push_back({"not zlib", QByteArray("\x10\x00\x00\x00plain text, not zlib", 24)});

    for (const Case& c : cases) {
        // Works on a copy, so the equality check below can prove that a refused call left the
        // buffer byte for byte as given.
        QByteArray data = c.data;
        EXPECT_FALSE(DecompressStream(data)) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
}

TEST(Fbz, FileToFile)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("a.FDB"));
    const QString fbz = dir.filePath(QStringLiteral("a.fbz"));
    const QString back = dir.filePath(QStringLiteral("b.fdb"));
    // Two samples, 600000 bytes, so the file path has to read several chunks.
    const QByteArray original = sample() + sample(); // several read chunks
    writeFile(src, original);

    QString error;
    ASSERT_TRUE(compressFile(src, fbz, &error)) << error.toStdString();
    // Same bytes as the in-memory form, so either side can read the other's files.
    QByteArray inMemory = original;
    ASSERT_TRUE(CompressStream(inMemory));
    EXPECT_EQ(readFile(fbz), inMemory);

    ASSERT_TRUE(decompressFile(fbz, back, &error)) << error.toStdString();
    EXPECT_EQ(readFile(back), original);
}

TEST(Fbz, DamagedFileLeavesTargetUntouched)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("a.FDB"));
    const QString fbz = dir.filePath(QStringLiteral("a.fbz"));
    const QString target = dir.filePath(QStringLiteral("t.fdb"));
    writeFile(src, sample());
    ASSERT_TRUE(compressFile(src, fbz));
    const QByteArray good = readFile(fbz);

    QByteArray wrongLength = good;
    setLengthField(wrongLength, lengthField(good) + 1);
    QByteArray tooShort = good;
    setLengthField(tooShort, lengthField(good) - 1);
    // The variants are: length one too large, length one too small, the last ten bytes cut, one
    // extra byte, and three bytes, which is too short to hold the length field.
    const QByteArray variants[] = {wrongLength, tooShort, good.left(good.size() - 10), good + "x",
                                   good.left(3)};
    for (const QByteArray& v : variants) {
        writeFile(fbz, v);
        // The target is reset before each try, so any write by the failed call would show.
        writeFile(target, "keep");
        QString error;
        EXPECT_FALSE(decompressFile(fbz, target, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readFile(target), QByteArray("keep"));
    }

    QString error;
    // A missing source must fail with a message, and an empty source fails just like empty
    // in-memory input.
    EXPECT_FALSE(compressFile(dir.filePath(QStringLiteral("missing.FDB")), fbz, &error));
    EXPECT_FALSE(error.isEmpty());
    writeFile(src, QByteArray());
    EXPECT_FALSE(compressFile(src, fbz));
}
