#include "app/stale_settings_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kestrova::app {
namespace {

const char kPrefix[] = "kestrova-settings-";

}  // namespace

QString settingsFolderPattern() {
  return QString::fromLatin1(kPrefix) + QString::number(QCoreApplication::applicationPid()) +
         QStringLiteral("-XXXXXX");
}

void removeStaleSettingsFolders(const QDir& temporaryFolder) {
  static const QRegularExpression name(QStringLiteral("^kestrova-settings-(\\d+)-[A-Za-z0-9]{6}$"));
  const QFileInfoList folders = temporaryFolder.entryInfoList({QString::fromLatin1(kPrefix) + u'*'},
                                                              QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QFileInfo& folder : folders) {
    const QRegularExpressionMatch match = name.match(folder.fileName());
    if (!match.hasMatch() || folder.isSymLink()) continue;
#ifndef _WIN32
    // Another user's folder is none of this run's business.
    if (folder.ownerId() != ::getuid()) continue;
#endif
    if (processRuns(match.captured(1).toLongLong())) continue;
    QDir(folder.filePath()).removeRecursively();
  }
}

}  // namespace kestrova::app
