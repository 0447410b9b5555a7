/*
 * Builds an Excel 97-2003 (.xls) file in memory and writes it to disk. workbookStream lays out the
 * BIFF records of the workbook globals and one worksheet, patching the sheet's offset into its
 * sheet record once that offset is known. compoundFile wraps this stream as the only "Workbook"
 * stream of an OLE2 compound file, adding its FAT, directory and, when needed, DIFAT sectors.
 * build checks the row and column limits first, and write saves the bytes and turns any exception
 * into error text.
 */
#include "core/framework/XlsWriter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <QDate>
#include <QFile>
#include <QSaveFile>

#include "common/Decimal.h"

namespace hemu::core {
namespace {

// ---- little-endian byte buffer -------------------------------------------------------

class Bytes
{
public:
    // Every value is appended low byte first, which is the byte order both BIFF and the compound
    // file use.
    void u8(std::uint8_t v) { m_data.append(char(v)); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v & 0xFF));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v & 0xFFFF));
        u16(std::uint16_t(v >> 16));
    }
    // The IEEE-754 bits of the double go out as two 32-bit halves, the low half first.
    void f64(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        u32(std::uint32_t(bits & 0xFFFFFFFFu));
        u32(std::uint32_t(bits >> 32));
    }
    // Writes UTF-16 code units only; callers write the length themselves.
    void utf16(const QString& s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
    void raw(const QByteArray& b) { m_data.append(b); }
    // Overwrites four bytes that were already written, so at + 3 must be inside the buffer.
    void patch32(qsizetype at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[at + i] = char((v >> (8 * i)) & 0xFF);
    }
    qsizetype size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

// A record is its type, then its body length cast to 16 bits, then the body.
void record(Bytes& out, std::uint16_t type, const Bytes& body)
{
    out.u16(type);
    out.u16(std::uint16_t(body.size()));
    out.raw(body.data());
}

// kind tells which part this BOF opens: 0x0005 before the workbook globals and 0x0010 before the
// worksheet, as used below.
void bof(Bytes& out, std::uint16_t kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    record(out, 0x0809, b);
}

void font(Bytes& out, bool bold)
{
    Bytes b;
    b.u16(220); // 11 points in twips
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0x86); // GB2312 character set
    b.u8(0);
    const QString name = QStringLiteral("宋体");
    // The font name is written as its length in characters, a flag byte and the UTF-16 characters.
    // format and label write their texts the same way.
    b.u8(std::uint8_t(name.size()));
    b.u8(1);
    b.utf16(name);
    record(out, 0x0031, b);
}

void format(Bytes& out, std::uint16_t index, const QString& text)
{
    Bytes b;
    b.u16(index);
    b.u16(std::uint16_t(text.size()));
    b.u8(1);
    b.utf16(text);
    record(out, 0x041E, b);
}

// The 15 style XFs come first and the cell XFs follow them, which gives kXfGeneral its index of
// 15.
void xf(Bytes& out, std::uint16_t fontIndex, std::uint16_t formatIndex, bool style)
{
    Bytes b;
    b.u16(fontIndex);
    b.u16(formatIndex);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(0x20);
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0xF4 : 0x00);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    record(out, 0x00E0, b);
}

// Cell formats after the fifteen style formats: 15 general, 16..20 numbers with 0..4 places, 21 titles.
constexpr std::uint16_t kXfGeneral = 15;
// The five XFs at 16..20 use formats 1, 166, 2, 164 and 165 in that order, so kXfNumber0 + places
// gives the XF for 0..4 decimal places.
constexpr std::uint16_t kXfNumber0 = 16;
constexpr std::uint16_t kXfTitle = 21;

QString truncated(const QString& text)
{
    return text.size() > XlsWriter::kMaxTextLength ? text.left(XlsWriter::kMaxTextLength) : text;
}

void label(Bytes& out, int row, int col, std::uint16_t xfIndex, const QString& text)
{
    const QString t = truncated(text);
    Bytes b;
    // Row and column are cast to 16 bits. The limits in build keep them in range.
    b.u16(std::uint16_t(row));
    b.u16(std::uint16_t(col));
    b.u16(xfIndex);
    b.u16(std::uint16_t(t.size()));
    b.u8(1);
    b.utf16(t);
    record(out, 0x0204, b);
}

void number(Bytes& out, int row, int col, std::uint16_t xfIndex, double v)
{
    Bytes b;
    b.u16(std::uint16_t(row));
    b.u16(std::uint16_t(col));
    b.u16(xfIndex);
    b.f64(v);
    record(out, 0x0203, b);
}

// Characters above U+2E80 count as two columns and all others as one, so "商品A1" is 2 + 2 + 1 + 1 =
// 6.
int displayWidth(const QString& text)
{
    int w = 0;
    for (QChar c : text)
        w += c.unicode() > 0x2E80 ? 2 : 1;
    return w;
}

// Builds the whole BIFF stream: the globals first (fonts, formats, XFs and the sheet record), then
// the worksheet (column widths, dimensions, title row and cells). It ends with zero padding so the
// stream is at least 4096 bytes.
QByteArray workbookStream(const QString& sheetName, const SheetTable& table)
{
    Bytes out;
    bof(out, 0x0005);
    {
        Bytes b;
        b.u16(1200); // text is UTF-16
        record(out, 0x0042, b);
    }
    {
        Bytes b;
        for (std::uint16_t v : {0, 0, 0x3000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
            b.u16(v);
        record(out, 0x003D, b);
    }
    // Font index 4 does not exist in BIFF; the fifth record is font 5, used bold for titles.
    for (int i = 0; i < 4; ++i)
        font(out, false);
    font(out, true);
    format(out, 164, QStringLiteral("0.000"));
    format(out, 165, QStringLiteral("0.0000"));
    format(out, 166, QStringLiteral("0.0"));
    for (int i = 0; i < 15; ++i)
        xf(out, 0, 0, true);
    xf(out, 0, 0, false);
    for (std::uint16_t fmt :
         {std::uint16_t(1), std::uint16_t(166), std::uint16_t(2), std::uint16_t(164), std::uint16_t(165)})
        xf(out, 0, fmt, false);
    // XF 21, the title format, uses font index 5, which is the bold font written fifth.
    xf(out, 5, 0, false);
    {
        Bytes b;
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        record(out, 0x0293, b);
    }
    const QString name = sheetName.left(31);
    qsizetype boundSheetPos = 0;
    {
        Bytes b;
        b.u32(0); // patched below with the sheet's position
        b.u16(0);
        b.u8(std::uint8_t(name.size()));
        b.u8(1);
        b.utf16(name);
        // The patch position is the start of the body, just after the record's 4-byte type and
        // length.
        boundSheetPos = out.size() + 4;
        record(out, 0x0085, b);
    }
    record(out, 0x000A, Bytes());

    // The worksheet's BOF starts at the current end of the buffer, so that offset goes into the
    // sheet record before the BOF is appended.
    out.patch32(boundSheetPos, std::uint32_t(out.size()));
    bof(out, 0x0010);

    const int cols = table.columnCount();
    // The extra row is the title row.
    const int rows = int(table.rows.size()) + 1;
    for (int c = 0; c < cols; ++c) {
        int w = displayWidth(table.headers[c]);
        for (const auto& row : table.rows)
            if (c < int(row.size()))
                w = std::max(w, displayWidth(row[size_t(c)].toString()));
        Bytes b;
        b.u16(std::uint16_t(c));
        b.u16(std::uint16_t(c));
        // The width is the widest display width plus 2, capped at 60, in units of 1/256 character.
        // A widest text of 10 gives 12 × 256 = 3072.
        b.u16(std::uint16_t(std::min(w + 2, 60) * 256));
        b.u16(kXfGeneral);
        b.u16(0);
        b.u16(0);
        record(out, 0x007D, b);
    }
    {
        Bytes b;
        b.u32(0);
        b.u32(std::uint32_t(rows));
        b.u16(0);
        b.u16(std::uint16_t(cols));
        b.u16(0);
        record(out, 0x0200, b);
    }
    for (int c = 0; c < cols; ++c)
        label(out, 0, c, kXfTitle, table.headers[c]);
    for (int r = 0; r < int(table.rows.size()); ++r) {
        const auto& row = table.rows[size_t(r)];
        for (int c = 0; c < cols && c < int(row.size()); ++c) {
            const QVariant& v = row[size_t(c)];
            // An invalid or null value leaves the cell out of the file altogether.
            if (!v.isValid() || v.isNull())
                continue;
            if (v.metaType() == QMetaType::fromType<Decimal>()) {
                const int places = table.placesOf(c);
                const std::uint16_t x =
                    places < 0 ? kXfGeneral : std::uint16_t(kXfNumber0 + std::clamp(places, 0, 4));
                const Decimal d = v.value<Decimal>();
                number(out, r + 1, c, x, places < 0 ? d.toDouble() : d.rounded(places).toDouble());
            } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong ||
                       v.metaType().id() == QMetaType::Double) {
                number(out, r + 1, c, kXfGeneral, v.toDouble());
            } else if (v.metaType().id() == QMetaType::Bool) {
                // Booleans are written as the text 是 or 否, not as numbers.
                label(out, r + 1, c, kXfGeneral, v.toBool() ? QStringLiteral("是") : QStringLiteral("否"));
            } else if (v.metaType().id() == QMetaType::QDate) {
                label(out, r + 1, c, kXfGeneral, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            } else {
                const QString text = v.toString();
                if (!text.isEmpty())
                    label(out, r + 1, c, kXfGeneral, text);
            }
        }
    }
    {
        Bytes b;
        for (std::uint16_t v : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0})
            b.u16(v);
        record(out, 0x023E, b);
    }
    record(out, 0x000A, Bytes());

    QByteArray stream = out.data();
    // Streams below 4096 bytes would belong in the mini stream; padding keeps one layout.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

// ---- OLE2 compound file with one stream "Workbook" ----------------------------------

constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
// A 512-byte sector holds 128 four-byte sector ids.
constexpr int kSector = 512;
constexpr int kIdsPerSector = kSector / 4;

// Writes one 128-byte directory entry. The name is padded to 32 UTF-16 units, and its length is
// given in bytes including the terminator, so "Workbook" gives 18. Both sibling links are free,
// and only child is set.
void dirEntry(Bytes& out, const QString& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
              std::uint32_t size)
{
    Bytes b;
    b.utf16(name);
    for (qsizetype i = name.size(); i < 32; ++i)
        b.u16(0);
    b.u16(name.isEmpty() ? 0 : std::uint16_t((name.size() + 1) * 2));
    b.u8(type);
    b.u8(1); // black
    b.u32(kFree);
    b.u32(kFree);
    b.u32(child);
    for (int i = 0; i < 4; ++i)
        b.u32(0); // class id
    b.u32(0);     // state bits
    for (int i = 0; i < 4; ++i)
        b.u32(0); // times
    b.u32(start);
    b.u32(size);
    b.u32(0);
    out.raw(b.data());
}

QByteArray compoundFile(const QByteArray& stream)
{
    // Sectors are laid out as the stream from sector 0, then one directory sector, then the FAT
    // sectors, then any DIFAT sectors.
    const std::uint32_t streamSectors = std::uint32_t((stream.size() + kSector - 1) / kSector);
    const std::uint32_t dirSectors = 1;
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    // FAT and DIFAT sectors must be listed in the FAT themselves, so both counts are recomputed
    // until they stop changing. A 100-sector stream needs 100 + 1 + 1 = 102 ids, which fit in one
    // FAT sector, so the loop settles at once. The header holds 109 FAT sector ids, and each DIFAT
    // sector holds 127 more.
    for (;;) {
        const std::uint32_t total = streamSectors + dirSectors + fatSectors + difatSectors;
        const std::uint32_t needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        const std::uint32_t needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const std::uint32_t dirStart = streamSectors;
    const std::uint32_t fatStart = dirStart + dirSectors;
    const std::uint32_t difatStart = fatStart + fatSectors;

    std::vector<std::uint32_t> fat(size_t(fatSectors) * kIdsPerSector, kFree);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEndOfChain;
    // The directory is a one-sector chain.
    fat[dirStart] = kEndOfChain;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat[fatStart + i] = kFatSect;
    for (std::uint32_t i = 0; i < difatSectors; ++i)
        fat[difatStart + i] = kDifSect;

    Bytes out;
    out.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    for (int i = 0; i < 4; ++i)
        out.u32(0);
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9);
    out.u16(6);
    out.u16(0);
    out.u32(0);
    out.u32(0); // directory sectors (0 for version 3)
    out.u32(fatSectors);
    out.u32(dirStart);
    out.u32(0);
    // 4096 is the size below which streams would go to the mini stream; workbookStream pads to
    // this size so it never does.
    out.u32(4096);
    out.u32(kEndOfChain);
    out.u32(0);
    out.u32(difatSectors ? difatStart : kEndOfChain);
    out.u32(difatSectors);
    // The first 109 FAT sector ids live in the header, and any beyond that go in the DIFAT
    // sectors.
    for (std::uint32_t i = 0; i < 109; ++i)
        out.u32(i < fatSectors ? fatStart + i : kFree);

    QByteArray body = stream;
    // The stream is padded to whole sectors and starts at sector 0, directly after the 512-byte
    // header.
    body.append(QByteArray(qsizetype(streamSectors) * kSector - stream.size(), '\0'));
    out.raw(body);

    Bytes dir;
    // The root's child 1 is the Workbook entry. The two empty entries fill out the 512-byte
    // directory sector (4 × 128).
    dirEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    dirEntry(dir, QStringLiteral("Workbook"), 2, kFree, 0, std::uint32_t(stream.size()));
    dirEntry(dir, QString(), 0, kFree, 0, 0);
    dirEntry(dir, QString(), 0, kFree, 0, 0);
    out.raw(dir.data());

    for (std::uint32_t v : fat)
        out.u32(v);

    // Each DIFAT sector lists the next 127 FAT sectors and ends with a link to the next DIFAT
    // sector, or with end of chain after the last.
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t i = 0; i < 127; ++i) {
            const std::uint32_t index = 109 + d * 127 + i;
            out.u32(index < fatSectors ? fatStart + index : kFree);
        }
        out.u32(d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
    }
    return out.data();
}

} // namespace

QByteArray XlsWriter::build(const QString& sheetName, const SheetTable& table)
{
    // The title row counts toward kMaxRows.
    if (int(table.rows.size()) + 1 > kMaxRows)
        throw std::runtime_error("an .xls sheet holds at most 65536 rows");
    if (table.columnCount() > 256)
        throw std::runtime_error("an .xls sheet holds at most 256 columns");
    // An empty sheet name becomes "Sheet1", and workbookStream cuts any name to 31 characters.
    return compoundFile(workbookStream(sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName, table));
}

bool XlsWriter::write(const QString& path, const QString& sheetName, const SheetTable& table, QString* error)
{
    try {
        const QByteArray bytes = build(sheetName, table);
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves an existing file unchanged.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            if (error)
                *error = file.errorString();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace hemu::core
