/*
 * Tries Qt's translations folder, then the one beside the program, and installs the first
 * catalogue that loads for the default locale.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kestrova::app {

void installQtTranslations(QCoreApplication& application) {
  const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
  for (const QString& folder : folders) {
    // Owned by the application, since an installed translator must stay alive; one that loads
    // nothing is deleted at once.
    auto* translator = new QTranslator(&application);
    // "qt" gathers the translations of every Qt module.
    if (translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator);
      return;
    }
    delete translator;
  }
}

}  // namespace kestrova::app
