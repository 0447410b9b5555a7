/*
 * Maps every key of SysSet.ini onto a member of Settings through the kKeys table, so loading,
 * writing, creation defaults and lookup by name all walk the same list. load creates a missing
 * file from the onCreation texts, fills the computed defaults AutoDir and PWD, then assigns each
 * key the file holds. set changes a copy, writes that one key back and only then adopts the copy.
 * Password keys live decoded in memory and as Base64 in the file, converted in assign and
 * fileText.
 */
#include "common/Settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

#include <QFileInfo>

#include "common/AppPaths.h"
#include "common/IniFile.h"

namespace hemu {
namespace {

// Key keeps a reference to one of these strings, so they are defined before kKeys; namespace-scope
// objects in one file are initialized in order, so the references are valid when kKeys is built.
const QString kSysSet = QStringLiteral("SysSet");
const QString kFloatSet = QStringLiteral("FloatSet");
const QString kServercfg = QStringLiteral("Servercfg");

using Member = std::variant<int Settings::*, bool Settings::*, QString Settings::*>;

/// One key of SysSet.ini. The "default when missing" of every key is the initial value of its
/// member in Settings (AutoDir and PWD are filled in by load); onCreation is what a new file
/// receives, or null for keys a new file does not have.
struct Key
{
    const QString& section;
    const char* name;
    Member member;
    // Null makes writeCreationDefaults skip the key. For the password key the text is replaced by
    // the encoded default password, and for AutoDir by the program folder plus "Backup".
    const char* onCreation;
};

const std::array kKeys = {
    Key{kSysSet, "DBType", &Settings::DBType, "326"},
    Key{kSysSet, "MultiDB", &Settings::MultiDB, "326"},
    Key{kSysSet, "FontSize", &Settings::FontSize, "8"},
    Key{kSysSet, "AutoSpCode", &Settings::AutoSpCode, "1"},
    Key{kSysSet, "AutoEmpCode", &Settings::AutoEmpCode, "1"},
    Key{kSysSet, "AutoCusCode", &Settings::AutoCusCode, "1"},
    Key{kSysSet, "DefaultEmp", &Settings::DefaultEmp, ""},
    Key{kSysSet, "DefaultCK", &Settings::DefaultCK, ""},
    Key{kSysSet, "ManType", &Settings::ManType, "0"},
    Key{kSysSet, "SavedPopPrint", &Settings::SavedPopPrint, "0"},
    Key{kSysSet, "SaveAndSh", &Settings::SaveAndSh, "0"},
    Key{kSysSet, "SXPrice", &Settings::SXPrice, "1"},
    Key{kSysSet, "JHPrice", &Settings::JHPrice, "1"},
    Key{kSysSet, "iOutPriceInCos", &Settings::iOutPriceInCos, "0"},
    Key{kSysSet, "iInPriceInCos", &Settings::iInPriceInCos, "0"},
    Key{kSysSet, "iStockTip", &Settings::iStockTip, "0"},
    Key{kSysSet, "iShowZero", &Settings::iShowZero, "0"},
    Key{kSysSet, "iShowWarning", &Settings::iShowWarning, "0"},
    Key{kSysSet, "SpState", &Settings::SpState, "0"},
    Key{kSysSet, "SameSpName", &Settings::SameSpName, nullptr},
    Key{kSysSet, "SameSpKg", &Settings::SameSpKg, nullptr},
    Key{kSysSet, "iPage", &Settings::iPage, "0"},
    Key{kSysSet, "PageCount", &Settings::PageCount, "100"},
    Key{kSysSet, "iDefaultUI", &Settings::iDefaultUI, "1"},
    Key{kSysSet, "IfLogin", &Settings::IfLogin, "0"},
    Key{kSysSet, "LastLoginUser", &Settings::LastLoginUser, "admin"},
    Key{kSysSet, "HelpTip", &Settings::HelpTip, "0"},
    Key{kSysSet, "AutoDir", &Settings::AutoDir, ""}, // program folder + "Backup", filled in below
    Key{kSysSet, "IME", &Settings::IME, nullptr},
    Key{kSysSet, "Printer", &Settings::Printer, nullptr},
    Key{kSysSet, "printfClosefrm", &Settings::printfClosefrm, nullptr},
    Key{kSysSet, "reportsstate", &Settings::reportsstate, nullptr},
    Key{kFloatSet, "PriceSet", &Settings::PriceSet, "0.00"},
    Key{kFloatSet, "CountSet", &Settings::CountSet, "0."},
    Key{kFloatSet, "MoneySet", &Settings::MoneySet, "0.00"},
    Key{kServercfg, "ServerIP", &Settings::ServerIP, "127.0.0.1"},
    Key{kServercfg, "ServerPort", &Settings::ServerPort, nullptr},
    Key{kServercfg, "LoginName", &Settings::LoginName, "SYSDBA"},
    Key{kServercfg, "PWD", &Settings::PWD, ""}, // Base64 of the default password, below
    Key{kServercfg, "UKEY", &Settings::UKEY, nullptr},
    Key{kSysSet, "DefaultDBPwd", &Settings::DefaultDBPwd, nullptr},
};

// Linear search that ignores letter case, so findKey("dbtype") gives the DBType entry and the
// first match wins. An unknown name gives null, which set, text and sectionOf turn into false or
// empty.
const Key* findKey(const QString& name)
{
    const auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const Key& k) {
        return name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
    });
    return it == kKeys.end() ? nullptr : &*it;
}

bool isPassword(const Key& k)
{
    return std::get_if<QString Settings::*>(&k.member) &&
           (std::get<QString Settings::*>(k.member) == &Settings::PWD ||
            std::get<QString Settings::*>(k.member) == &Settings::DefaultDBPwd);
}

/// Integer text as the Windows ini reader takes it: anything unreadable gives the default.
std::optional<int> readInt(const QString& text)
{
    bool ok = false;
    // Blanks around the number are dropped, so " 12 " reads as 12. "12a" or an empty text fails,
    // and the caller keeps its current value.
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString encodePassword(const QString& plain)
{
    return QString::fromLatin1(plain.toUtf8().toBase64());
}

QString decodePassword(const QString& stored)
{
    return QString::fromUtf8(QByteArray::fromBase64(stored.trimmed().toLatin1()));
}

/// Stores the file text of a key into the member; false when a number is unreadable.
bool assign(Settings& s, const Key& k, const QString& text)
{
    // The text is parsed before the member is touched, so a failed read leaves the member as it
    // was.
    if (auto p = std::get_if<int Settings::*>(&k.member)) {
        const auto v = readInt(text);
        if (!v)
            return false;
        s.*(*p) = *v;
    } else if (auto b = std::get_if<bool Settings::*>(&k.member)) {
        const auto v = readInt(text);
        if (!v)
            return false;
        // Any non-zero number is true, so "2" sets the option, and fileText later writes it back
        // as "1".
        s.*(*b) = *v != 0;
    } else {
        s.*std::get<QString Settings::*>(k.member) = isPassword(k) ? decodePassword(text) : text;
    }
    return true;
}

QString fileText(const Settings& s, const Key& k)
{
    if (auto p = std::get_if<int Settings::*>(&k.member))
        return QString::number(s.*(*p));
    if (auto b = std::get_if<bool Settings::*>(&k.member))
        return (s.*(*b)) ? QStringLiteral("1") : QStringLiteral("0");
    const QString& v = s.*std::get<QString Settings::*>(k.member);
    return isPassword(k) ? encodePassword(v) : v;
}

// Function-local static, created on first use, so no other static initializer can reach it before
// it exists; empty means no override.
QString& defaultPasswordOverride()
{
    static QString value;
    return value;
}

} // namespace

QString Settings::defaultPassword()
{
    if (!defaultPasswordOverride().isEmpty())
        return defaultPasswordOverride();
    const QString fromEnv = qEnvironmentVariable("HEMU_DEFAULT_PASSWORD");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Read without creating SysSet.ini: start-up must not write the file.
    const IniFile ini(AppPaths::sysSetIni());
    // A missing key or one holding only blanks decodes to empty text and falls through to the
    // built-in value.
    const QString stored = decodePassword(ini.value(kSysSet, QStringLiteral("DefaultDBPwd"))).trimmed();
    return stored.isEmpty() ? QStringLiteral("888") : stored;
}

void Settings::setDefaultPassword(const QString& password)
{
    defaultPasswordOverride() = password;
}

int Settings::readDbType(const QString& iniPath)
{
    const IniFile ini(iniPath);
    if (!ini.hasSection(kSysSet))
        return 326;
    return readInt(ini.value(kSysSet, QStringLiteral("DBType"))).value_or(326);
}

Settings Settings::load(const QString& iniPath, const QString& programDir, bool* created)
{
    const bool missing = !QFileInfo::exists(iniPath);
    if (missing)
        writeCreationDefaults(iniPath, programDir);
    if (created)
        *created = missing;

    Settings s;
    QString dir = programDir;
    // A separator is added only when missing: "/opt/hemu" and "/opt/hemu/" both give
    // "/opt/hemu/Backup". An empty programDir gives plain "Backup".
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    s.AutoDir = dir + QStringLiteral("Backup");
    // PWD starts from the default password, so a file without the PWD key still yields a server
    // password; a present key overwrites it with its decoded text.
    s.PWD = defaultPassword();

    const IniFile ini(iniPath);
    for (const Key& k : kKeys) {
        const QString name = QLatin1String(k.name);
        if (ini.hasKey(k.section, name))
            assign(s, k, ini.value(k.section, name)); // unreadable numbers keep the default
    }
    return s;
}

void Settings::writeCreationDefaults(const QString& iniPath, const QString& programDir)
{
    QString dir = programDir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    IniFile ini(iniPath);
    for (const Key& k : kKeys) {
        // Keys without creation text, such as SameSpName, Printer or ServerPort, are left out of a
        // new file, and load then keeps their member initializers.
        if (!k.onCreation)
            continue;
        QString v = QString::fromUtf8(k.onCreation);
        if (isPassword(k))
            v = encodePassword(defaultPassword());
        else if (k.member == Member(&Settings::AutoDir))
            v = dir + QStringLiteral("Backup");
        ini.setValue(k.section, QLatin1String(k.name), v);
    }
    ini.save(true);
}

bool Settings::save(const QString& iniPath, const QString& section, const QString& key, const QString& value)
{
    IniFile ini(iniPath);
    ini.setValue(section, key, value);
    return ini.save(true);
}

bool Settings::set(const QString& iniPath, const QString& key, const QString& value)
{
    const Key* k = findKey(key);
    if (!k)
        return false;
    // The change is made on a copy and adopted only after the file write succeeds, so a bad number
    // or a failed write leaves this object unchanged. A plain password is encoded first because
    // assign decodes password keys, and the round trip leaves plain text in the member.
    Settings changed = *this;
    if (!assign(changed, *k, isPassword(*k) ? encodePassword(value) : value))
        return false;
    // The key is written under the table's section and spelling, not the caller's letter case, and
    // in the file's form: setting "AutoSpCode" to "5" writes "1".
    if (!save(iniPath, k->section, QLatin1String(k->name), fileText(changed, *k)))
        return false;
    *this = changed;
    return true;
}

bool Settings::setFlag(const QString& iniPath, const QString& key, bool on)
{
    return set(iniPath, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::setNumber(const QString& iniPath, const QString& key, int value)
{
    return set(iniPath, key, QString::number(value));
}

QString Settings::text(const QString& key) const
{
    const Key* k = findKey(key);
    if (!k)
        return {};
    return isPassword(*k) ? PWD : fileText(*this, *k);
}

QString Settings::sectionOf(const QString& key)
{
    const Key* k = findKey(key);
    return k ? k->section : QString();
}

int Settings::placesOf(const QString& format)
{
    const QString f = format.trimmed();
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int zeros = 0;
    // Only zeros right after the first dot count: "0.00" gives 2, "0.0#" gives 1, "0.000000" gives
    // 4 after clamping, and a format without a dot gives 0.
    for (qsizetype i = dot + 1; i < f.size() && f[i] == QLatin1Char('0'); ++i)
        ++zeros;
    return std::clamp(zeros, 0, 4);
}

} // namespace hemu
