/*
 * Keeps an ini file as a list of sections, each holding its lines, so toText can rebuild the file
 * line for line. Each line keeps its raw text beside the parsed key and value. load decodes the
 * bytes (UTF-8 with or without BOM, otherwise GBK) and passes them to parse. Getters and setters
 * find sections and keys by a case-insensitive linear scan, and the first match wins. save and
 * saveAs write toText as UTF-8 through QSaveFile. After parse, the first entry of m_sections is a
 * headerless section that holds the lines before any header.
 */
#include "common/IniFile.h"

#include <iterator>
#include <vector>

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "common/Gbk.h"

namespace hemu {
namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// "[name]" → name (blanks inside the brackets removed); false when the line is no header.
bool parseHeader(const QString& line, QString* name)
{
    // Text after the closing bracket is ignored: "[ Main ] ;x" gives "Main".
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

QString decodeFile(const QByteArray& bytes)
{
    QByteArray data = bytes;
    // Without this, the BOM would stay at the start of the first line, and a header there would
    // not start with '['.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    // GBK text with Chinese characters is almost never valid UTF-8, so a strict decode tells the
    // two apart.
    if (!utf8.hasError())
        return text;
    // Files written by the Windows program are in the Chinese ANSI code page.
    return gbk::decode(data);
}

} // namespace

IniFile::IniFile(const QString& path)
{
    load(path);
}

bool IniFile::load(const QString& path)
{
    // State is reset first, so a failed load leaves an empty file that still remembers the path
    // for save().
    m_path = path;
    m_error.clear();
    m_loaded = false;
    m_sections.clear();
    QFile f(path);
    // A missing file returns false with no error text, unlike an unreadable one.
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return false;
    }
    parse(decodeFile(f.readAll()));
    m_loaded = true;
    return true;
}

void IniFile::parse(const QString& text)
{
    m_sections.clear();
    // One CRLF anywhere makes the whole file CRLF on save.
    m_eol = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // toText ends every line with m_eol, so "a\n" comes back as "a\n". A file without a final line
    // break gains one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break
    // This preamble section always exists, so m_sections.back() is valid before the first header.
    m_sections.push_back(Section{});
    for (const QString& raw : std::as_const(lines)) {
        QString name;
        if (parseHeader(raw, &name)) {
            m_sections.push_back(Section{name, raw, {}});
            continue;
        }
        Line line{raw, QString(), QString()};
        const QString t = raw.trimmed();
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // A line starting with '=' has no key. Comment lines stay keyless even when they contain
        // '='.
        if (eq > 0 && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        m_sections.back().lines.push_back(line);
    }
}

QString IniFile::toText() const
{
    QString out;
    for (const Section& s : m_sections) {
        // The preamble has an empty header, so only its lines are written.
        if (!s.header.isEmpty())
            out += s.header + m_eol;
        for (const Line& l : s.lines)
            out += l.raw + m_eol;
    }
    return out;
}

bool IniFile::save(bool ownerOnly)
{
    return saveAs(m_path, ownerOnly);
}

bool IniFile::saveAs(const QString& path, bool ownerOnly)
{
    m_error.clear();
    if (path.isEmpty()) {
        m_error = QStringLiteral("没有指定文件名");
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        m_error = f.errorString();
        return false;
    }
    // The permissions are set on the temporary file, which replaces the target on commit.
    if (ownerOnly)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(toText().toUtf8());
    // A failed write also makes commit fail, so the write result needs no check of its own.
    if (!f.commit()) {
        m_error = f.errorString();
        return false;
    }
    // The path is adopted only after a successful commit.
    m_path = path;
    m_loaded = true;
    return true;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // The empty header test keeps the preamble out of reach, even for an empty name.
    for (Section& s : m_sections)
        if (!s.header.isEmpty() && sameName(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (!s.header.isEmpty() && sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Line* IniFile::findLine(Section& section, const QString& key)
{
    for (Line& l : section.lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
}

const IniFile::Line* IniFile::findLine(const Section& section, const QString& key)
{
    for (const Line& l : section.lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findLine(*s, key);
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = findSection(section);
    if (!s)
        return defaultValue;
    const Line* l = findLine(*s, key);
    return l ? l->value : defaultValue;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // A line break inside a value would start a new line on the next read.
    QString v = value;
    // For example, "a\r\nb" is stored as "a  b".
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    v = v.trimmed();
    // A default-constructed file has no preamble yet; adding one keeps the rule that m_sections[0]
    // is headerless.
    if (m_sections.empty())
        m_sections.push_back(Section{});
    Section* s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
        s = &m_sections.back();
    }
    if (Line* l = findLine(*s, key)) {
        l->value = v;
        // Raw is rebuilt from the key as spelled in the file, so the original spacing around '='
        // is lost.
        l->raw = l->key + QLatin1Char('=') + v;
        return;
    }
    // New keys go after the section's last key, before trailing blank lines and comments.
    auto pos = s->lines.end();
    // For lines [a=1, b=2, blank, ;c] the scan steps back past ";c" and the blank line, and the
    // new key lands after b=2. In a section without keys it lands first.
    while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty())
        --pos;
    s->lines.insert(pos, Line{key + QLatin1Char('=') + v, key, v});
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    // Every line with this key goes, including duplicates.
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.isEmpty() && sameName(l.key, key); });
}

void IniFile::removeSection(const QString& section)
{
    std::erase_if(m_sections,
                  [&](const Section& s) { return !s.header.isEmpty() && sameName(s.name, section); });
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        if (!s.header.isEmpty() && !out.contains(s.name, Qt::CaseInsensitive))
            out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const Section* s = findSection(section);
    if (!s)
        return out;
    for (const Line& l : s->lines)
        if (!l.key.isEmpty() && !out.contains(l.key, Qt::CaseInsensitive))
            out << l.key;
    return out;
}

} // namespace hemu
