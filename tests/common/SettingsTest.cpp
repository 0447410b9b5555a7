/*
 * Tests Settings, which loads typed fields from SysSet.ini into a value object and writes single
 * changes straight back to that file. load creates a missing file with its creation values, gives
 * absent keys their defaults, matches names in any case, and keeps a default where a number cannot
 * be read. Passwords are kept in the file as Base64 of their UTF-8 bytes, and a created file is
 * not readable by group or other. The default password can come from code, from the environment,
 * or from DefaultDBPwd in the program folder's SysSet.ini.
 */
#include "common/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/IniFile.h"

using hemu::IniFile;
using hemu::Settings;

namespace {

// Each test gets a fresh temporary directory holding SysSet.ini, so one test's file never reaches
// another.
class SettingsTest : public ::testing::Test
{
protected:
    QString ini() const { return m_dir.filePath(QStringLiteral("SysSet.ini")); }
    // The trailing slash lets tests build expected paths by plain appending, as in home() +
    // "Backup".
    QString home() const { return m_dir.path() + QLatin1Char('/'); }
    void write(const QByteArray& content) const
    {
        QFile f(ini());
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SettingsTest, MissingFileIsCreatedWithCreationValues)
{
    bool created = false;
    const Settings s = Settings::load(ini(), home(), &created);
    EXPECT_TRUE(created);
    // A new file gets CountSet "0.", while a file that lacks the key falls back to "0.00", as the
    // next test shows; creation values and missing-key defaults differ.
    EXPECT_EQ(s.CountSet, QStringLiteral("0.")); // the file was just written with "0."
    EXPECT_EQ(s.PWD, Settings::defaultPassword());
    EXPECT_EQ(s.AutoDir, home() + QStringLiteral("Backup"));

    const IniFile file(ini());
    EXPECT_EQ(file.value(QStringLiteral("FloatSet"), QStringLiteral("CountSet")), QStringLiteral("0."));
    EXPECT_EQ(file.value(QStringLiteral("FloatSet"), QStringLiteral("PriceSet")), QStringLiteral("0.00"));
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("AutoSpCode")), QStringLiteral("1"));
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("LastLoginUser")), QStringLiteral("admin"));
    // The password is stored as Base64 of its UTF-8 bytes, not as plain text.
    EXPECT_EQ(file.value(QStringLiteral("Servercfg"), QStringLiteral("PWD")),
              QString::fromLatin1(Settings::defaultPassword().toUtf8().toBase64()));
    // Keys that a new file does not have.
    for (const char* key : {"SameSpName", "SameSpKg", "IME", "Printer", "printfClosefrm", "reportsstate"})
        EXPECT_FALSE(file.hasKey(QStringLiteral("SysSet"), QLatin1String(key))) << key;
    EXPECT_FALSE(file.hasKey(QStringLiteral("Servercfg"), QStringLiteral("ServerPort")));
    EXPECT_FALSE(file.hasKey(QStringLiteral("Servercfg"), QStringLiteral("UKEY")));

    EXPECT_FALSE(QFile::permissions(ini()) & (QFile::ReadOther | QFile::ReadGroup));

    // Loading again finds the file present, so created turns false.
    Settings::load(ini(), home(), &created);
    EXPECT_FALSE(created);
}

TEST_F(SettingsTest, MissingKeysTakeTheirDefaults)
{
    write("[FloatSet]\nPriceSet=0.000\n");
    // created starts true to prove that load sets it to false for an existing file rather than
    // merely leaving it alone.
    bool created = true;
    const Settings s = Settings::load(ini(), home(), &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(s.CountSet, QStringLiteral("0.00"));
    EXPECT_EQ(s.PriceSet, QStringLiteral("0.000"));
    EXPECT_EQ(s.DBType, 326);
    EXPECT_EQ(s.FontSize, 8);
    EXPECT_TRUE(s.AutoSpCode);
    EXPECT_FALSE(s.SaveAndSh);
    EXPECT_EQ(s.PageCount, 100);
    EXPECT_EQ(s.LastLoginUser, QStringLiteral("admin"));
    EXPECT_EQ(s.Printer, QStringLiteral("请选择打印机"));
    EXPECT_EQ(s.ServerPort, QStringLiteral("9291"));
    EXPECT_EQ(s.LoginName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.PWD, Settings::defaultPassword());
    EXPECT_EQ(s.AutoDir, home() + QStringLiteral("Backup"));
}

TEST_F(SettingsTest, KeysInAnyCase)
{
    // Section and key names differ in case from the ones load asks for. pwd holds Base64, which is
    // decoded on load.
    write("[sysset]\nDefaultCk=主仓库\nfontsize=12\nsaveandsh=1\nAUTOSPCODE=0\nIME=x\n[SERVERCFG]\npwd="
          "MTIzNDU2\n"
          "[floatset]\ncountset=0.000\n");
    const Settings s = Settings::load(ini(), home());
    EXPECT_EQ(s.DefaultCK, QStringLiteral("主仓库"));
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_TRUE(s.SaveAndSh);
    EXPECT_FALSE(s.AutoSpCode);
    EXPECT_EQ(s.PWD, QStringLiteral("123456"));
    EXPECT_EQ(s.CountSet, QStringLiteral("0.000"));
    // countPlaces follows CountSet, so "0.000" gives 3.
    EXPECT_EQ(s.countPlaces(), 3);
}

TEST_F(SettingsTest, UnreadableNumbersKeepDefaultsAndEmptyTextStaysEmpty)
{
    // FontSize=big and an empty AutoSpCode keep their defaults, 8 and true. " 3 " is trimmed to 3.
    // An empty Printer stays empty instead of taking its default text.
    write("[SysSet]\nFontSize=big\nAutoSpCode=\nSXPrice= 3 \nPrinter=\n");
    const Settings s = Settings::load(ini(), home());
    EXPECT_EQ(s.FontSize, 8);
    EXPECT_TRUE(s.AutoSpCode);
    EXPECT_EQ(s.SXPrice, 3);
    EXPECT_EQ(s.Printer, QString());
}

TEST_F(SettingsTest, ReadDbType)
{
    // readDbType only reads, so a missing file gives 326 and is not created. Only a DBType key in
    // the SysSet section counts, in any case; one in Servercfg is ignored.
    EXPECT_EQ(Settings::readDbType(ini()), 326); // no file, and nothing is created
    EXPECT_FALSE(QFile::exists(ini()));
    write("[Servercfg]\nDBType=929\n[FloatSet]\nPriceSet=0.00\n");
    EXPECT_EQ(Settings::readDbType(ini()), 326);
    write("[SYSSET]\nFontSize=9\n");
    EXPECT_EQ(Settings::readDbType(ini()), 326);
    write("[sysSet]\ndbtype=912\n");
    EXPECT_EQ(Settings::readDbType(ini()), 912);
    write("[SysSet]\nDBType=1\n");
    EXPECT_EQ(Settings::readDbType(ini()), 1); // unknown types are the caller's to reject
}

TEST_F(SettingsTest, SetWritesThroughAndKeepsOtherContent)
{
    write("; mine\n[SysSet]\nfontsize=9\nCustom=keep\n");
    Settings s = Settings::load(ini(), home());
    // Each setter changes the field and saves at once. set converts text by the key's type, and
    // returns false for an unknown key or an unreadable number, leaving the field and the file as
    // they were.
    EXPECT_TRUE(s.setNumber(ini(), QStringLiteral("FontSize"), 14));
    EXPECT_TRUE(s.setFlag(ini(), QStringLiteral("savedpopprint"), true));
    EXPECT_TRUE(s.set(ini(), QStringLiteral("CountSet"), QStringLiteral("0.000")));
    EXPECT_TRUE(s.set(ini(), QStringLiteral("PWD"), QStringLiteral("密码x")));
    EXPECT_FALSE(s.set(ini(), QStringLiteral("NoSuchKey"), QStringLiteral("1")));
    EXPECT_FALSE(s.set(ini(), QStringLiteral("FontSize"), QStringLiteral("huge")));
    EXPECT_EQ(s.FontSize, 14);
    EXPECT_TRUE(s.SavedPopPrint);
    EXPECT_EQ(s.PWD, QStringLiteral("密码x"));
    // text looks keys up in any case and renders flags as "1".
    EXPECT_EQ(s.text(QStringLiteral("pwd")), QStringLiteral("密码x"));
    EXPECT_EQ(s.text(QStringLiteral("SavedPopPrint")), QStringLiteral("1"));

    const IniFile file(ini());
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("FontSize")), QStringLiteral("14"));
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("Custom")), QStringLiteral("keep"));
    EXPECT_EQ(file.value(QStringLiteral("FloatSet"), QStringLiteral("CountSet")), QStringLiteral("0.000"));
    EXPECT_EQ(file.value(QStringLiteral("Servercfg"), QStringLiteral("PWD")),
              QString::fromLatin1(QStringLiteral("密码x").toUtf8().toBase64()));
    // The comment line and the unknown Custom key survive the rewrite.
    EXPECT_TRUE(file.toText().startsWith(QStringLiteral("; mine\n")));

    const Settings again = Settings::load(ini(), home());
    EXPECT_EQ(again.FontSize, 14);
    EXPECT_EQ(again.PWD, QStringLiteral("密码x"));
    // sectionOf maps a key to its section without regard to case.
    EXPECT_EQ(Settings::sectionOf(QStringLiteral("ukey")), QStringLiteral("Servercfg"));
}

TEST_F(SettingsTest, DefaultPasswordCanBeReplaced)
{
    const QString builtIn = Settings::defaultPassword();
    EXPECT_FALSE(builtIn.isEmpty());
    // The replacement also feeds the PWD default used by load. Setting empty text restores the
    // built-in value, which keeps this change out of later tests.
    Settings::setDefaultPassword(QStringLiteral("s3cret"));
    EXPECT_EQ(Settings::defaultPassword(), QStringLiteral("s3cret"));
    EXPECT_EQ(Settings::load(ini(), home()).PWD, QStringLiteral("s3cret"));
    Settings::setDefaultPassword(QString());
    EXPECT_EQ(Settings::defaultPassword(), builtIn);
}

TEST_F(SettingsTest, DefaultPasswordIsTheSettingDefaultDBPwdWhenTheProgramFolderHasOne)
{
    // The environment variable takes precedence over the setting, so this test cannot run while it
    // is set.
    if (!qEnvironmentVariableIsEmpty("HEMU_DEFAULT_PASSWORD"))
        GTEST_SKIP() << "HEMU_DEFAULT_PASSWORD goes before the setting";
    // With the program folder pointing at the test directory, defaultPassword consults the
    // SysSet.ini found there. The call at the end undoes this for later tests.
    hemu::AppPaths::setProgramDir(home());
    EXPECT_EQ(Settings::defaultPassword(), QStringLiteral("888")) << "no SysSet.ini: the value as ever";
    Settings settings = Settings::load(ini(), home());
    EXPECT_EQ(Settings::defaultPassword(), QStringLiteral("888")) << "a new SysSet.ini does not change it";
    // defaultPassword changes only once DefaultDBPwd is written, and the value is saved as Base64
    // like PWD.
    ASSERT_TRUE(settings.set(ini(), QStringLiteral("DefaultDBPwd"), QStringLiteral("k-42")));
    EXPECT_EQ(IniFile(ini()).value(QStringLiteral("SysSet"), QStringLiteral("DefaultDBPwd")),
              QStringLiteral("ay00Mg=="))
        << "kept as Base64 like PWD";
    EXPECT_EQ(Settings::defaultPassword(), QStringLiteral("k-42"));
    EXPECT_EQ(Settings::load(ini(), home()).DefaultDBPwd, QStringLiteral("k-42"));
    hemu::AppPaths::setProgramDir(QString());
}

TEST(SettingsFormats, PlacesOf)
{
    // placesOf counts the zeros after the point, up to 4. "0.000000" gives 4, and text with no
    // point, or no text at all, gives 0.
    const std::pair<const char*, int> cases[] = {{"0.", 0},     {"0.0", 1},      {"0.00", 2}, {"0.000", 3},
                                                 {"0.0000", 4}, {"0.000000", 4}, {"0", 0},    {"", 0}};
    for (const auto& [format, places] : cases)
        EXPECT_EQ(Settings::placesOf(QLatin1String(format)), places) << format;
}
