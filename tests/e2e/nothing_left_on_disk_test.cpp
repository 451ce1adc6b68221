// Nothing of a run is left on disk: after the main window signed in to a
// page that stored cookies, local and session storage, an IndexedDB
// database and cache entries, and asked for the microphone, and then closed, no file of the browser is
// left under the user's home. The run is a child process started with HOME
// and the XDG folders pointing into a temporary folder (so they hold before
// its QApplication exists), and the folder is looked at once the whole run,
// its exit included, is over. The same run on an engine profile that keeps
// its data shows that the look finds such files.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include "tests/e2e/signed_in_run.h"
#include "tests/support/files_under.h"

Q_DECLARE_METATYPE(SignedInRun::Browser)

namespace {

const char kRunOption[] = "--signed-in-run";
const char kStoredProfileOption[] = "--stored-profile";

// Where the engine keeps a profile's data and cache, and the names of
// Chromium's stores wherever they might be put.
const char* const kBrowserStoreNames[] = {
    "QtWebEngine",
    "Cookies",
    "Local Storage",
    "Session Storage",
    "IndexedDB",
    "Service Worker",
    "CacheStorage",
    "Cache_Data",
    "GPUCache",
    "blob_storage",
    "databases",
    "File System",
    "Network Persistent State",
    "TransportSecurity",
    "Visited Links",
    "pulse",  // the sound server's, made for a page that asks for the microphone
};

// The graphics driver's compiled shaders are no data of the browser's.
bool isDriverShaderCache(const QString& path) {
  return path.contains(QStringLiteral("mesa_shader_cache"));
}

bool isBrowserStore(const QString& path) {
  for (const char* name : kBrowserStoreNames) {
    if (path.split(u'/').contains(QLatin1String(name))) return true;
  }
  return false;
}

using kestrova::testing::filesUnder;

}  // namespace

class NothingLeftOnDiskTest : public QObject {
  Q_OBJECT

 private slots:
  void browserLeavesNoFileInTheHome_data() {
    QTest::addColumn<SignedInRun::Browser>("browser");
    QTest::addColumn<bool>("leavesFiles");
    QTest::newRow("the main window") << SignedInRun::Browser::MainWindow << false;
    QTest::newRow("a profile that keeps its data, for contrast")
        << SignedInRun::Browser::StoredProfile << true;
  }
  void browserLeavesNoFileInTheHome() {
    QFETCH(SignedInRun::Browser, browser);
    QFETCH(bool, leavesFiles);
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QLatin1String(kRunOption)};
    if (browser == SignedInRun::Browser::StoredProfile)
      arguments << QLatin1String(kStoredProfileOption);
    run.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(run.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    for (const QString& line : output.split(u'\n')) {
      if (line.startsWith(QLatin1String("PASS")) || line.startsWith(QLatin1String("FAIL")) ||
          line.startsWith(QLatin1String("   Loc")) || line.startsWith(QLatin1String("Totals"))) {
        qInfo("run: %s", qPrintable(line));
      }
    }
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));

    QStringList left;
    for (const QString& file : filesUnder(home.path())) {
      const bool browserFile = !isDriverShaderCache(file) && isBrowserStore(file);
      qInfo("left in the home: %s%s", qPrintable(file), browserFile ? " (the browser's)" : "");
      if (browserFile) left << file;
    }
    if (leavesFiles) {
      QVERIFY2(!left.isEmpty(), "the look found nothing even where the browser keeps its data");
    } else {
      QCOMPARE(left, QStringList());
    }
  }
};

int main(int argc, char* argv[]) {
  if (argc >= 2 && std::strcmp(argv[1], kRunOption) == 0) {
    QApplication application(argc, argv);
    const bool storedProfile = argc >= 3 && std::strcmp(argv[2], kStoredProfileOption) == 0;
    SignedInRun run(storedProfile ? SignedInRun::Browser::StoredProfile
                                  : SignedInRun::Browser::MainWindow);
    return QTest::qExec(&run, 1, argv);
  }
  QCoreApplication application(argc, argv);
  NothingLeftOnDiskTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "nothing_left_on_disk_test.moc"
