#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace hemu {

/// A Windows-style ini file (SysSet.ini, the GridDB layout files). Section and key names
/// are matched without regard to letter case, because several writers spell them
/// differently ("sysset", "DefaultCk"). Everything the program does not touch — comments,
/// blank lines, unknown sections and keys, their order and spelling — is written back as
/// it was read. The file is written as UTF-8; a legacy GBK file is still read.
class IniFile
{
public:
    IniFile() = default;
    /// Reads the file at once; a missing or unreadable file gives an empty one (see exists()).
    explicit IniFile(const QString& path);

    /// (Re)reads the file. Returns false when it does not exist or cannot be read.
    bool load(const QString& path);
    /// Writes to the path given to the constructor or load(). Returns false on failure
    /// (errorString() tells why). With ownerOnly the file is readable by its owner only.
    bool save(bool ownerOnly = false);
    bool saveAs(const QString& path, bool ownerOnly = false);

    QString path() const { return m_path; }
    /// Whether load() found the file.
    bool exists() const { return m_loaded; }
    QString errorString() const { return m_error; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    /// The value with blanks around it removed, or defaultValue when the key is missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    /// Sets a value, adding the section and key when missing; keeps the existing spelling.
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);
    /// Section names in file order, as spelled in the file.
    QStringList sections() const;
    /// Key names of a section in file order, as spelled in the file.
    QStringList keys(const QString& section) const;

    /// The file content as it would be saved.
    QString toText() const;
    /// Replaces the content by parsed text (used by load and by tests).
    void parse(const QString& text);

private:
    struct Line
    {
        QString raw;   // the line as read, used when it was not changed
        QString key;   // empty for comments and blank lines
        QString value; // trimmed value of a key line
    };
    struct Section
    {
        QString name;   // empty for the lines before the first section
        QString header; // the header line as read
        std::vector<Line> lines;
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    static Line* findLine(Section& section, const QString& key);
    static const Line* findLine(const Section& section, const QString& key);

    QString m_path;
    QString m_error;
    QString m_eol = QStringLiteral("\n");
    bool m_loaded = false;
    std::vector<Section> m_sections;
};

} // namespace hemu
