#pragma once

#include <QString>

namespace hemu {

class IniFile;

/// Every key of SysSet.ini (sections SysSet, FloatSet, Servercfg) as program-wide values.
/// Field names are the key names. Windows that change a setting update both this object
/// and the file (set…() writes through), so a change takes effect without a restart.
struct Settings
{
    // [SysSet]
    int DBType = 326;
    int MultiDB = 326;
    int FontSize = 8;
    bool AutoSpCode = true;
    bool AutoEmpCode = true;
    bool AutoCusCode = true;
    QString DefaultEmp;
    QString DefaultCK;
    bool ManType = false;
    bool SavedPopPrint = false;
    bool SaveAndSh = false;
    int SXPrice = 1;
    int JHPrice = 1;
    bool iOutPriceInCos = false;
    bool iInPriceInCos = false;
    bool iStockTip = false;
    bool iShowZero = false;
    bool iShowWarning = false;
    bool SpState = false;
    bool SameSpName = false;
    bool SameSpKg = false;
    bool iPage = false;
    int PageCount = 100;
    int iDefaultUI = 1;
    bool IfLogin = false;
    QString LastLoginUser = QStringLiteral("admin");
    bool HelpTip = false;
    QString AutoDir; // program folder + "Backup" when missing
    QString IME;
    QString Printer = QStringLiteral("请选择打印机");
    bool printfClosefrm = false;
    bool reportsstate = false;
    // [FloatSet]
    QString PriceSet = QStringLiteral("0.00");
    QString CountSet = QStringLiteral("0.00");
    QString MoneySet = QStringLiteral("0.00");
    // [Servercfg]
    QString ServerIP = QStringLiteral("127.0.0.1");
    QString ServerPort = QStringLiteral("9291");
    QString LoginName = QStringLiteral("SYSDBA");
    QString PWD;  // decoded password (the file holds its Base64 text)
    QString UKEY; // cloud access key as stored
    // [SysSet] DefaultDBPwd (Base64 in the file, like PWD): see defaultPassword().
    QString DefaultDBPwd;

    /// The default account-set password: offered as the hint of the delete and re-password
    /// questions, given to account sets made without a password of their own (hemu-admin
    /// without --password-file) and used when the server password key is missing. The key
    /// DefaultDBPwd of SysSet.ini ([SysSet], Base64) when present, else "888" as ever;
    /// HEMU_DEFAULT_PASSWORD in the environment or setDefaultPassword() go before both.
    static QString defaultPassword();
    /// Replaces the default password for this process (hemu-admin, tests); empty restores it.
    static void setDefaultPassword(const QString& password);

    /// Reads only [SysSet] DBType the way start-up does: 326 unless the section exists.
    static int readDbType(const QString& iniPath);
    /// Loads every key (defaults when missing). When the file does not exist it is created
    /// first with the values written on creation; *created tells whether that happened.
    static Settings load(const QString& iniPath, const QString& programDir, bool* created = nullptr);
    /// Writes the values written on creation into a new file.
    static void writeCreationDefaults(const QString& iniPath, const QString& programDir);

    /// Writes one value into the file, adding section and key when missing and keeping the
    /// rest of the file as it is. The file is readable by its owner only, because it holds
    /// the server password. Returns false when the file cannot be written.
    static bool save(const QString& iniPath, const QString& section, const QString& key,
                     const QString& value);

    /// Changes one setting by its key name (any letter case) here and in the file, in the
    /// key's own section. The value is the file's text ("0"/"1" for options); for PWD it is
    /// the plain password, which the file receives as Base64. Returns false for an unknown
    /// key, a value that is no number for a numeric key, or a write failure.
    bool set(const QString& iniPath, const QString& key, const QString& value);
    bool setFlag(const QString& iniPath, const QString& key, bool on);
    bool setNumber(const QString& iniPath, const QString& key, int value);
    /// The current value of a setting as text (options "0"/"1", PWD decoded); empty when unknown.
    QString text(const QString& key) const;
    /// The section a key belongs to ("SysSet", "FloatSet", "Servercfg"), empty when unknown.
    static QString sectionOf(const QString& key);

    /// Places of a FloatSet format: "0." → 0, "0.00" → 2 (clamped to 0..4).
    static int placesOf(const QString& format);
    int pricePlaces() const { return placesOf(PriceSet); }
    int countPlaces() const { return placesOf(CountSet); }
    int moneyPlaces() const { return placesOf(MoneySet); }
};

} // namespace hemu
