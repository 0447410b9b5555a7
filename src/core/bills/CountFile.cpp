/*
 * Reads a counting-device export into barcode and quantity rows. readCountFile caps how many bytes
 * it reads; parseCountFile decodes the text with decodeCountText, cuts it into lines, splits each
 * line with splitCountLine and checks the barcode and the quantity with countQuantity. The first
 * bad line ends the parse, recording its message and line number while keeping the rows already
 * taken. Lines past maxRows are only listed in beyond.
 */
#include "core/bills/CountFile.h"

#include <QFile>
#include <QStringDecoder>

#include "common/Gbk.h"

namespace hemu::bills {

namespace {

// A counting device counts pieces; a larger figure is a misread line, not a quantity.
constexpr Decimal kMaxQty = Decimal::fromInt(9'999'999'999);

bool isSeparator(QChar c)
{
    // Both the ASCII and the full-width comma and blank count, and runs of separators merge into
    // one.
    return c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
           c == QChar(0xFF0C) /* ， */ || c == QChar(0x3000) /* full-width blank */;
}

QString tooLargeText()
{
    // The shift turns bytes into whole megabytes: 4*1024*1024 >> 20 is 4.
    return QStringLiteral("文件太大（超过%1MB），不是盘点机的数据文件。").arg(kCountFileMaxBytes >> 20);
}

QString lineError(int line, const QString& what)
{
    // The line number comes first and the message is appended directly, so each message text
    // starts with its own connecting word.
    return QStringLiteral("第%1行%2").arg(line).arg(what);
}

} // namespace

std::optional<Decimal> countQuantity(const QString& text)
{
    const std::optional<Decimal> q = Decimal::parse(text);
    // The bounds are inclusive: 9999999999 is accepted, 10000000000 is not.
    if (!q || *q > kMaxQty || *q < -kMaxQty)
        return std::nullopt;
    return q;
}

QString decodeCountText(const QByteArray& bytes, QString* encoding)
{
    auto named = [encoding](const char* name) {
        if (encoding)
            *encoding = QString::fromLatin1(name);
    };
    // FF FE marks little-endian and FE FF big-endian; mid(2) drops the two mark bytes before
    // decoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        named("UTF-16");
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        return utf16(bytes.mid(2));
    }
    // The default flags drop a leading byte-order mark.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // One invalid sequence anywhere sends the whole file to GBK; plain ASCII is valid UTF-8 and is
    // reported as UTF-8.
    if (!utf8.hasError()) {
        named("UTF-8");
        return text;
    }
    named("GBK");
    return gbk::decode(bytes);
}

QStringList splitCountLine(const QString& line, bool* unterminated)
{
    QStringList fields;
    if (unterminated)
        *unterminated = false;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        // Because separators are skipped here, empty fields never arise from "A,,5"; only "" gives
        // an empty field.
        if (isSeparator(line[i]) || line[i] == QLatin1Char('\r')) {
            ++i;
            continue;
        }
        QString field;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote inside quotes is one literal quote: "AB""C"x,5 gives the
                    // fields AB"Cx and 5.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i++];
            }
            // An unclosed quote still yields its field, holding the rest of the line; the flag
            // lets the caller refuse it.
            if (!closed && unterminated)
                *unterminated = true;
            // Text glued to the closing quote belongs to the same field.
            while (i < n && !isSeparator(line[i]) && line[i] != QLatin1Char('\r'))
                field += line[i++];
        } else {
            while (i < n && !isSeparator(line[i]) && line[i] != QLatin1Char('\r'))
                field += line[i++];
        }
        fields << field;
    }
    return fields;
}

CountFileRead parseCountFile(const QByteArray& bytes, int maxRows)
{
    CountFileRead out;
    // The size is checked before decoding, so an oversized buffer is never converted.
    if (bytes.size() > kCountFileMaxBytes) {
        out.error = tooLargeText();
        return out;
    }
    const QString text = decodeCountText(bytes, &out.encoding);
    int lineNo = 0;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        // One line: up to LF, CR LF or a lone CR.
        qsizetype end = pos;
        while (end < n && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QString line = text.mid(pos, end - pos);
        pos = end;
        // A CR followed by LF ends just one line, but "a\r\rb" yields an empty middle line, which
        // is counted and then skipped.
        if (pos < n && text[pos] == QLatin1Char('\r'))
            ++pos;
        if (pos < n && text[pos] == QLatin1Char('\n'))
            ++pos; // LF, or the LF of CR LF
        ++lineNo;
        // Blank lines still advance lineNo, so reported numbers match the file's line numbers.
        if (line.trimmed().isEmpty())
            continue;
        // Once the row limit is reached, later non-blank lines are recorded without being checked,
        // so a bad line past the limit raises no error.
        if (int(out.rows.size()) >= maxRows) {
            out.beyond.push_back(lineNo);
            continue;
        }
        bool open = false;
        const QStringList f = splitCountLine(line, &open);
        if (open) {
            out.error = lineError(lineNo, QStringLiteral("的引号没有结束。"));
        } else if (f.size() < 2) {
            out.error = lineError(lineNo, QStringLiteral("缺少数量，每行应为条形码和数量两列。"));
        } else if (f[0].trimmed().isEmpty()) {
            out.error = lineError(lineNo, QStringLiteral("的条形码为空。"));
        } else if (f[0].trimmed().size() > kCountBarcodeMax) {
            out.error = lineError(lineNo, QStringLiteral("的条形码超过%1个字符。").arg(kCountBarcodeMax));
        } else {
            const std::optional<Decimal> q = countQuantity(f[1]);
            if (!q)
                out.error =
                    lineError(lineNo, QStringLiteral("的数量“%1”不是合法的数字。").arg(f[1].left(40)));
            else
                out.rows.push_back({lineNo, f[0].trimmed(), *q});
        }
        if (!out.error.isEmpty()) {
            out.errorLine = lineNo;
            return out;
        }
    }
    return out;
}

CountFileRead readCountFile(const QString& path, int maxRows)
{
    QFile file(path);
    CountFileRead out;
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("打开文件失败：") + file.errorString();
        return out;
    }
    // Read one byte past the limit, so a file that grows while being read is refused too.
    const QByteArray bytes =
        file.size() > kCountFileMaxBytes ? QByteArray() : file.read(kCountFileMaxBytes + 1);
    if (file.size() > kCountFileMaxBytes || bytes.size() > kCountFileMaxBytes) {
        out.error = tooLargeText();
        return out;
    }
    return parseCountFile(bytes, maxRows);
}

} // namespace hemu::bills
