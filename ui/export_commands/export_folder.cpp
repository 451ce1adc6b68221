#include "ui/export_commands/export_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kestrova::ui {
namespace {

// Whether the user can make a file in `folder`: tried, since permissions,
// access lists and read-only mounts all have their say.
bool canCreateFilesIn(const QString& folder) {
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kestrova-write-test-XXXXXX")));
  return probe.open();
}

}  // namespace

QString exportStartFolder(const QString& programFolder) {
  if (canCreateFilesIn(programFolder)) return programFolder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

}  // namespace kestrova::ui
