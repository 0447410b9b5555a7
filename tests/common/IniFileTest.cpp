/*
 * Tests IniFile, which keeps an INI text in its line order and matches section and key names
 * without regard to case. Reads return trimmed values or a caller default. A write changes an
 * existing entry in place, puts a new key after the last entry of its section, or appends a new
 * section at the end, so comments, blank lines and line endings survive a save. Files in GBK are
 * read and saved as UTF-8, and saveAs can limit the file to its owner.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using hemu::IniFile;

namespace {

// Always writes to t.ini in the given directory and returns that path.
QString writeFile(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(IniFile, NamesMatchWithoutRegardToCase)
{
    IniFile ini;
    // The value " 主仓库 " comes back trimmed, and the key line " x=5", with its leading space, is
    // still found as x.
    ini.parse(QStringLiteral("[sysset]\nDefaultCk = 主仓库 \n x=5\n"));
    EXPECT_TRUE(ini.hasSection(QStringLiteral("SysSet")));
    EXPECT_EQ(ini.value(QStringLiteral("SYSSET"), QStringLiteral("DefaultCK")), QStringLiteral("主仓库"));
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("X")), QStringLiteral("5"));
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("none"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.value(QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));

    // Writing with another spelling changes the existing entry and keeps its spelling.
    ini.setValue(QStringLiteral("SYSSET"), QStringLiteral("defaultck"), QStringLiteral("二仓"));
    // keys and sections report the spelling found in the text. toText shows that only the changed
    // line was rewritten; the untouched " x=5" line keeps its leading space.
    EXPECT_EQ(ini.keys(QStringLiteral("SysSet")),
              QStringList({QStringLiteral("DefaultCk"), QStringLiteral("x")}));
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("sysset")});
    EXPECT_EQ(ini.toText(), QStringLiteral("[sysset]\nDefaultCk=二仓\n x=5\n"));
}

TEST(IniFile, KeepsUnknownContentAndAddsKeysInTheirSection)
{
    QTemporaryDir dir;
    // CRLF line endings, a comment before any section, and a blank line between sections.
    const QString path = writeFile(dir, "; comment\r\n[A]\r\nk1=1\r\n\r\n[B]\r\nfoo=bar\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.exists());
    // Section "a" matches [A], so k2 lands right after k1 and before the blank line. Section C is
    // new and goes at the end with CRLF endings like the rest.
    ini.setValue(QStringLiteral("a"), QStringLiteral("k2"), QStringLiteral("2"));
    ini.setValue(QStringLiteral("C"), QStringLiteral("z"), QStringLiteral("3"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path),
              QByteArray("; comment\r\n[A]\r\nk1=1\r\nk2=2\r\n\r\n[B]\r\nfoo=bar\r\n[C]\r\nz=3\r\n"));

    // Removal is case-blind too: "b" removes [B] and "K1" removes k1.
    ini.removeSection(QStringLiteral("b"));
    ini.removeKey(QStringLiteral("A"), QStringLiteral("K1"));
    EXPECT_FALSE(ini.hasSection(QStringLiteral("B")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("A"), QStringLiteral("k1")));
    EXPECT_TRUE(ini.hasKey(QStringLiteral("A"), QStringLiteral("k2")));
}

TEST(IniFile, ValueWithLineBreakStaysOneEntry)
{
    IniFile ini;
    // The value holds a line break and an equals sign. Reparsing the saved text must give one key,
    // not a second line read as b=c.
    ini.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\nb=c"));
    IniFile again;
    again.parse(ini.toText());
    EXPECT_EQ(again.keys(QStringLiteral("S")), QStringList{QStringLiteral("k")});
}

TEST(IniFile, ReadsLegacyGbkAndWritesUtf8)
{
    QTemporaryDir dir;
    // "[SysSet]\nDefaultCK=主仓库\n" in GBK
    const QString path = writeFile(dir, QByteArray("[SysSet]\nDefaultCK=\xD6\xF7\xB2\xD6\xBF\xE2\n"));
    IniFile ini(path);
    // The file is read without an encoding being named, and the save writes the same content as
    // UTF-8.
    EXPECT_EQ(ini.value(QStringLiteral("SysSet"), QStringLiteral("DefaultCK")), QStringLiteral("主仓库"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), QStringLiteral("[SysSet]\nDefaultCK=主仓库\n").toUtf8());
}

TEST(IniFile, OwnerOnlyFile)
{
    QTemporaryDir dir;
    IniFile ini;
    ini.setValue(QStringLiteral("Servercfg"), QStringLiteral("PWD"), QStringLiteral("x"));
    const QString path = dir.filePath(QStringLiteral("secret.ini"));
    // The second argument asks for owner-only permissions: no group or other read or write bits,
    // with owner read kept.
    ASSERT_TRUE(ini.saveAs(path, true));
    EXPECT_EQ(QFile::permissions(path) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner);
}

TEST(IniFile, MissingFile)
{
    QTemporaryDir dir;
    // A missing file gives an empty, usable object rather than an error.
    IniFile ini(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(ini.exists());
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), QStringLiteral("c"));
}
