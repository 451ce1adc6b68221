// What a run left in a folder: every file below it, hidden ones too.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace kestrova::testing {

// The files below `folder`, as sorted paths relative to it.
inline QStringList filesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

}  // namespace kestrova::testing
