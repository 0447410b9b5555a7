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

    /// The three-digit password given to new account sets and used when the server
    /// password key is missing. Kept in one place so it can become a setting.
    static QString defaultPassword();

    /// Reads only [SysSet] DBType the way start-up does: 326 unless the section exists.
    static int readDbType(const QString& iniPath);
    /// Loads every key (defaults when missing). When the file does not exist it is created
    /// first with the values written on creation; *created tells whether that happened.
    static Settings load(const QString& iniPath, const QString& programDir, bool* created = nullptr);
    /// Writes the values written on creation into a new file.
    static void writeCreationDefaults(const QString& iniPath, const QString& programDir);

    /// Places of a FloatSet format: "0." → 0, "0.00" → 2 (clamped to 0..4).
    static int placesOf(const QString& format);
    int pricePlaces() const { return placesOf(PriceSet); }
    int countPlaces() const { return placesOf(CountSet); }
    int moneyPlaces() const { return placesOf(MoneySet); }
};

} // namespace hemu
