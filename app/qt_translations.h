// Qt's own texts (the file dialog, its overwrite question, the standard
// buttons, the edit menus) in the user's language, from the translations
// that come with Qt. The program's own texts are its own and stay as they are.
#pragma once

class QCoreApplication;

namespace kestrova::app {

// Installs Qt's translations for the system locale into `application`, from
// Qt's translations folder or, where a deployment puts them, a "translations"
// folder beside the program. Without a translation for the locale, Qt's
// texts stay in English.
void installQtTranslations(QCoreApplication& application);

}  // namespace kestrova::app
