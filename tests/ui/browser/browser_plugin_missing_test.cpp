// An installation without the browser plugin: "登陆QQ号" says so and leaves
// the window as it was, every time it is pressed, instead of ending the
// program. The test program does not link the engine and is not where the
// plugin is built, and it starts without the plugin path the other tests get.
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "tests/support/shown_errors.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/object_names.h"

using kestrova::ui::MainWindow;
using kestrova::testing::browserView;
using kestrova::testing::showAndWait;
using kestrova::testing::ShownErrors;
namespace names = kestrova::ui::names;

class BrowserPluginMissingTest : public QObject {
  Q_OBJECT

 private slots:
  void signInWithoutThePluginIsAnError() {
    ShownErrors errors;
    MainWindow window(QUrl(QStringLiteral("about:blank")));
    QVERIFY(showAndWait(window));
    auto* signIn = window.findChild<QToolButton*>(QLatin1String(names::kSignInButton));
    QVERIFY(signIn != nullptr);
    for (int press = 1; press <= 2; ++press) {
      QTest::mouseClick(signIn, Qt::LeftButton);
      if (browserView(window) != nullptr) QSKIP("the plugin lies where this program looks for it");
      QCOMPARE(errors.texts.size(), press);
      QVERIFY2(errors.texts.last().startsWith(QStringLiteral("The embedded browser is not installed (")) &&
                   errors.texts.last().endsWith(QStringLiteral(" is missing); reinstall Kestrova.")),
               qPrintable(errors.texts.last()));
    }
  }
};

int main(int argc, char* argv[]) {
  qunsetenv("QT_PLUGIN_PATH");  // where the test harness shows the plugin
  QApplication application(argc, argv);
  BrowserPluginMissingTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "browser_plugin_missing_test.moc"
