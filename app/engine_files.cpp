/*
 * Builds an ordered list of candidate places for each thing the browser engine needs and tests
 * them against the file system, giving back the first hit with the paths tried. The helper process
 * is tested as a single file, while resources and locales go through a search for a folder that
 * holds all the files asked for. Nothing is loaded or started, and no state is kept between calls.
 */
#include "app/engine_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace kestrova::app {
namespace {

// The engine takes a folder (or file) from its variable alone when it is
// set, and searches its own list otherwise.
QStringList placesFrom(const char* variable, const QStringList& defaults) {
  // A variable set to nothing counts as unset, as both give an empty string here.
  const QString fromEnvironment = qEnvironmentVariable(variable);
  return fromEnvironment.isEmpty() ? defaults : QStringList{fromEnvironment};
}

QString qtFolder(QLibraryInfo::LibraryPath which) { return QLibraryInfo::path(which); }

// The first folder of `folders` that holds every one of `files`; the files
// looked for in each folder are listed as searched.
EngineFile firstFolderWith(const QStringList& folders, const QStringList& files) {
  EngineFile result;
  for (const QString& folder : folders) {
    const QDir dir(folder);
    bool holdsAll = true;
    // No early exit on a missing file, so a report of the search names all files of the folder and
    // not just the first one missing.
    for (const QString& file : files) {
      result.searched << QDir::toNativeSeparators(dir.filePath(file));
      holdsAll = holdsAll && QFileInfo::exists(dir.filePath(file));
    }
    if (holdsAll) {
      // Only the first file is named as found, so `files` must not be empty and its most telling
      // file goes first.
      result.found = QDir::toNativeSeparators(dir.filePath(files.front()));
      return result;
    }
  }
  return result;
}

}  // namespace

EngineFile engineHelperProcess() {
#ifdef _WIN32
  const QString name = QStringLiteral("QtWebEngineProcess.exe");
#else
  const QString name = QStringLiteral("QtWebEngineProcess");
#endif
  EngineFile result;
  const QStringList places = placesFrom(
      "QTWEBENGINEPROCESS_PATH",
      {QDir(qtFolder(QLibraryInfo::LibraryExecutablesPath)).filePath(name),
       QDir(qtFolder(QLibraryInfo::BinariesPath)).filePath(name),
       QDir(QCoreApplication::applicationDirPath()).filePath(name)});
  for (const QString& place : places) {
    result.searched << QDir::toNativeSeparators(place);
    // The loop goes on after a hit: `found` keeps the earliest place, `searched` still gets them
    // all.
    if (result.found.isEmpty() && QFileInfo(place).isFile()) result.found = result.searched.back();
  }
  return result;
}

EngineFile engineResources() {
  const QString data = qtFolder(QLibraryInfo::DataPath);
  QStringList files{QStringLiteral("qtwebengine_resources.pak")};
#ifdef _WIN32
  files << QStringLiteral("icudtl.dat");
#endif
  return firstFolderWith(placesFrom("QTWEBENGINE_RESOURCES_PATH", {QDir(data).filePath(QStringLiteral("resources")),
                                                                    data, QCoreApplication::applicationDirPath()}),
                         files);
}

EngineFile engineLocales() {
  const QString folderName = QStringLiteral("qtwebengine_locales");
  const QStringList folders = placesFrom(
      "QTWEBENGINE_LOCALES_PATH", {QDir(qtFolder(QLibraryInfo::TranslationsPath)).filePath(folderName),
                                   QDir(QCoreApplication::applicationDirPath()).filePath(folderName)});
  const QLocale locale;
  QStringList names;
  // Austrian German gives "de-AT", "de", "en-US"; where the first two are equal, the duplicate is
  // dropped below. The C locale names no language, which leaves "en-US" alone.
  if (locale.language() != QLocale::C) names << locale.bcp47Name() << QLocale::languageToCode(locale.language());
  names << QStringLiteral("en-US");
  names.removeDuplicates();
  EngineFile result;
  for (const QString& name : std::as_const(names)) {
    // Names are the outer loop, so the user's language in the last folder wins over American
    // English in the first.
    const EngineFile tried = firstFolderWith(folders, {name + QStringLiteral(".pak")});
    result.searched << tried.searched;
    if (!tried.found.isEmpty()) return tried;
  }
  return result;
}

}  // namespace kestrova::app
