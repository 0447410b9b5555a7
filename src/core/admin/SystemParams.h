#pragma once

#include <QString>

#include "common/Settings.h"

namespace hemu::core {

/// The values of the settings window's "系统参数" tab, as the controls hold them.
struct SystemParams
{
    bool IfLogin = false;
    QString FontSize = QStringLiteral("8"); // the list's text
    bool AutoSpCode = true;
    bool AutoCusCode = true;
    bool AutoEmpCode = true;
    QString IME;
    QString AutoDir;
    bool SavedPopPrint = false;
    bool SaveAndSh = false;
    bool ManType = false;
    bool iOutPriceInCos = false;
    bool iInPriceInCos = false;
    bool iStockTip = false;
    bool iShowZero = false;
    bool iShowWarning = false;
    bool iPage = false;
    int PageCount = 100;
    int iDefaultUI = 1;
    bool SpState = false;
    bool SameSpName = false;
    bool SameSpKg = false;
    int SXPrice = 0; // 1 to 4; anything else: no choice made
    int JHPrice = 0;

    /// The values the settings hold now (a price choice outside 1 to 4 becomes "none").
    static SystemParams from(const Settings& settings);
};

/// Writing the settings window's tabs into SysSet.ini and the program-wide settings at once.
namespace syssettings {

/// The FloatSet format of a number of decimal places: "0." followed by that many "0"
/// (0 gives "0.", 2 gives "0.00"); places are clamped to 0..4.
QString formatOfPlaces(int places);

/// Writes PriceSet, CountSet and MoneySet. False on the first key that cannot be written
/// (the keys written before it stay).
bool saveDecimals(Settings& settings, const QString& iniPath, int pricePlaces, int countPlaces,
                  int moneyPlaces);

/// Writes every key of the tab: options as 0/1, a price choice outside 1 to 4 as 1, a
/// FontSize that is no number as 8. False on the first key that cannot be written.
bool saveParams(Settings& settings, const QString& iniPath, const SystemParams& params);

} // namespace syssettings
} // namespace hemu::core
