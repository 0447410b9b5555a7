/*
 * Moves the system-parameter tab's values between Settings and the ini file. from copies the
 * current Settings into a SystemParams and normalises the two price choices. The syssettings
 * functions write a tab back through Settings::set, setFlag and setNumber. Each chain of writes is
 * joined with &&, so the first key that cannot be written stops the rest, and the keys written
 * before it stay.
 */
#include "core/admin/SystemParams.h"

#include <algorithm>

namespace hemu::core {

namespace {

// Keeps 1 to 4 and maps anything else, such as 0 or 5, to 0. saveParams also uses the result as a
// truth test.
int choiceOrNone(int v)
{
    return v >= 1 && v <= 4 ? v : 0;
}

} // namespace

SystemParams SystemParams::from(const Settings& s)
{
    SystemParams p;
    p.IfLogin = s.IfLogin;
    // FontSize is held as the list's text, so the number becomes its string form: 9 gives "9".
    p.FontSize = QString::number(s.FontSize);
    p.AutoSpCode = s.AutoSpCode;
    p.AutoCusCode = s.AutoCusCode;
    p.AutoEmpCode = s.AutoEmpCode;
    p.IME = s.IME;
    p.AutoDir = s.AutoDir;
    p.SavedPopPrint = s.SavedPopPrint;
    p.SaveAndSh = s.SaveAndSh;
    p.ManType = s.ManType;
    p.iOutPriceInCos = s.iOutPriceInCos;
    p.iInPriceInCos = s.iInPriceInCos;
    p.iStockTip = s.iStockTip;
    p.iShowZero = s.iShowZero;
    p.iShowWarning = s.iShowWarning;
    p.iPage = s.iPage;
    p.PageCount = s.PageCount;
    p.iDefaultUI = s.iDefaultUI;
    p.SpState = s.SpState;
    p.SameSpName = s.SameSpName;
    p.SameSpKg = s.SameSpKg;
    p.SXPrice = choiceOrNone(s.SXPrice);
    p.JHPrice = choiceOrNone(s.JHPrice);
    return p;
}

namespace syssettings {

QString formatOfPlaces(int places)
{
    // Example: 3 gives "0.000". -1 is clamped to 0 and gives "0.", and 7 is clamped to 4 and gives
    // "0.0000".
    return QStringLiteral("0.") + QString(std::clamp(places, 0, 4), QLatin1Char('0'));
}

bool saveDecimals(Settings& settings, const QString& iniPath, int pricePlaces, int countPlaces,
                  int moneyPlaces)
{
    return settings.set(iniPath, QStringLiteral("PriceSet"), formatOfPlaces(pricePlaces)) &&
           settings.set(iniPath, QStringLiteral("CountSet"), formatOfPlaces(countPlaces)) &&
           settings.set(iniPath, QStringLiteral("MoneySet"), formatOfPlaces(moneyPlaces));
}

bool saveParams(Settings& settings, const QString& iniPath, const SystemParams& p)
{
    bool ok = false;
    // A blank or non-numeric list text such as "abc" fails toInt and falls back to 8.
    int fontSize = p.FontSize.trimmed().toInt(&ok);
    if (!ok)
        fontSize = 8;
    // The lambdas bind iniPath once, so each write below names only its key and value.
    const auto flag = [&](const char* key, bool on) {
        return settings.setFlag(iniPath, QLatin1String(key), on);
    };
    const auto number = [&](const char* key, int v) {
        return settings.setNumber(iniPath, QLatin1String(key), v);
    };
    const auto text = [&](const char* key, const QString& v) {
        return settings.set(iniPath, QLatin1String(key), v);
    };
    // A choice outside 1 to 4 is written as 1. For example, a stored 7 that from() turned into 0
    // is saved back as 1.
    const int sx = choiceOrNone(p.SXPrice) ? p.SXPrice : 1;
    const int jh = choiceOrNone(p.JHPrice) ? p.JHPrice : 1;
    return flag("IfLogin", p.IfLogin) && number("FontSize", fontSize) && flag("AutoSpCode", p.AutoSpCode) &&
           flag("AutoCusCode", p.AutoCusCode) && flag("AutoEmpCode", p.AutoEmpCode) && text("IME", p.IME) &&
           text("AutoDir", p.AutoDir) && flag("SavedPopPrint", p.SavedPopPrint) &&
           flag("SaveAndSh", p.SaveAndSh) && flag("ManType", p.ManType) &&
           flag("iOutPriceInCos", p.iOutPriceInCos) && flag("iInPriceInCos", p.iInPriceInCos) &&
           flag("iStockTip", p.iStockTip) && flag("iShowZero", p.iShowZero) &&
           flag("iShowWarning", p.iShowWarning) && flag("iPage", p.iPage) &&
           number("PageCount", p.PageCount) && number("iDefaultUI", p.iDefaultUI) &&
           flag("SpState", p.SpState) && flag("SameSpName", p.SameSpName) && flag("SameSpKg", p.SameSpKg) &&
           number("SXPrice", sx) && number("JHPrice", jh);
}

} // namespace syssettings
} // namespace hemu::core
