#include "app/stale_settings_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kestrova::app {
namespace {

const char kPrefix[] = "kestrova-settings-";
constexpr qsizetype kRandomPartLength = 6;  // QTemporaryDir's XXXXXX

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetterOrDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The process id that names a run's settings folder,
// "kestrova-settings-<pid>-XXXXXX"; none for any other name. Read by hand:
// this runs at every start, where a regular expression would cost more than
// the whole listing.
std::optional<qint64> runOfSettingsFolder(QStringView name) {
  const QLatin1String prefix(kPrefix);
  if (!name.startsWith(prefix)) return {};
  name = name.sliced(prefix.size());
  const qsizetype dash = name.indexOf(u'-');
  if (dash <= 0 || name.size() - dash - 1 != kRandomPartLength) return {};
  const QStringView pid = name.first(dash);
  const QStringView random = name.sliced(dash + 1);
  if (!std::all_of(pid.begin(), pid.end(), isAsciiDigit) ||
      !std::all_of(random.begin(), random.end(), isAsciiLetterOrDigit)) {
    return {};
  }
  bool fits = false;
  const qint64 run = pid.toLongLong(&fits);
  return fits ? std::optional(run) : std::nullopt;
}

}  // namespace

QString settingsFolderPattern() {
  return QString::fromLatin1(kPrefix) + QString::number(QCoreApplication::applicationPid()) +
         QStringLiteral("-XXXXXX");
}

void removeStaleSettingsFolders(const QDir& temporaryFolder) {
  QDirIterator entries(temporaryFolder.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  while (entries.hasNext()) {
    entries.next();
    const std::optional<qint64> run = runOfSettingsFolder(entries.fileName());
    if (!run) continue;
    const QFileInfo folder = entries.fileInfo();
    if (folder.isSymLink()) continue;
#ifndef _WIN32
    // Another user's folder is none of this run's business.
    if (folder.ownerId() != ::getuid()) continue;
#endif
    if (processRuns(*run)) continue;
    QDir(folder.filePath()).removeRecursively();
  }
}

}  // namespace kestrova::app
