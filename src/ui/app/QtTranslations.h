#pragma once

class QCoreApplication;
class QTranslator;

namespace hemu::ui {

/// Installs the distribution's Chinese translations of Qt's own texts (file choosers,
/// standard buttons, context menus of edits) so that they speak the program's language.
/// Returns the installed translator (owned by `app`), or nullptr when the translation files
/// are not installed.
QTranslator* installQtTranslations(QCoreApplication& app);

} // namespace hemu::ui
