// The files the browser engine (Qt WebEngine) needs beside its libraries,
// looked for where the engine looks: its helper process, its resources and
// its translations ("locales"). The engine ends the whole process when the
// first two are missing, with no word of which download is broken; asking
// here first lets the self-check name the missing file instead.
#pragma once

#include <QString>
#include <QStringList>

namespace kestrova::app {

struct EngineFile {
  QString found;         // the file found first; empty when none is there
  QStringList searched;  // every place looked at, in the engine's order
};

// QtWebEngineProcess: only $QTWEBENGINEPROCESS_PATH when that is set, else
// Qt's folder of helper programs, its folder of programs, then this program's.
EngineFile engineHelperProcess();

// qtwebengine_resources.pak: only in $QTWEBENGINE_RESOURCES_PATH when that is
// set, else in Qt's data folder's "resources", the data folder itself, then
// this program's folder. On Windows the engine's ICU data (icudtl.dat) must
// lie beside it too; Linux distributions build the engine on the system's ICU.
EngineFile engineResources();

// The translation of the engine's own texts for the user's language (its
// region's, else the language's, else American English's, which the engine
// falls back on): only in $QTWEBENGINE_LOCALES_PATH when that is set, else in
// "qtwebengine_locales" in Qt's translations folder, then this program's folder.
EngineFile engineLocales();

}  // namespace kestrova::app
