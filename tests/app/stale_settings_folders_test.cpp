// The settings folders that killed runs left behind: the next run removes
// those of its own user whose process has ended, and nothing else.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/stale_settings_folders.h"

using kestrova::app::removeStaleSettingsFolders;

class StaleSettingsFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  void removesOnlyFoldersOfEndedRuns() {
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir folder(temporary.path());
    // A process that has ended, for a run that was killed: this test, asked
    // only to list its functions.
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    QVERIFY(ended.waitForStarted());
    const QString endedPid = QString::number(ended.processId());
    QVERIFY(ended.waitForFinished());
    const QString livePid = QString::number(QCoreApplication::applicationPid());

    const QString killedEmpty = QStringLiteral("kestrova-settings-%1-aB3xYz").arg(endedPid);
    const QString killedWithFile = QStringLiteral("kestrova-settings-%1-Qw12er").arg(endedPid);
    const QString live = QStringLiteral("kestrova-settings-%1-Zx98cv").arg(livePid);
    // Names a run does not make: kept, whoever made them.
    const QStringList otherNames{QStringLiteral("kestrova-settings-notes"),
                                 QStringLiteral("kestrova-settings-aB3xYz"),
                                 QStringLiteral("kestrova-settings-%1-aB3xY").arg(endedPid),
                                 QStringLiteral("kestrova-settings-%1-aB3xYz1").arg(endedPid),
                                 QStringLiteral("kestrova-settings-%1-aB3_Yz").arg(endedPid),
                                 QStringLiteral("kestrova-settings-+%1-aB3xYz").arg(endedPid),
                                 QStringLiteral("kestrova-settings-99999999999999999999-aB3xYz"),
                                 QStringLiteral("other-settings-%1-aB3xYz").arg(endedPid)};
    for (const QString& name : QStringList{killedEmpty, killedWithFile, live} + otherNames) {
      QVERIFY(folder.mkdir(name));
    }
    QFile file(folder.filePath(killedWithFile + QStringLiteral("/QtProject.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    removeStaleSettingsFolders(folder);
    QStringList kept = QStringList{live} + otherNames;
    kept.sort();
    QCOMPARE(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), kept);
  }

  void patternNamesThisRun() {
    QVERIFY(kestrova::app::settingsFolderPattern().startsWith(
        QStringLiteral("kestrova-settings-%1-").arg(QCoreApplication::applicationPid())));
  }
};

QTEST_GUILESS_MAIN(StaleSettingsFoldersTest)
#include "stale_settings_folders_test.moc"
