// Qt's own dialog texts follow the user's language; without a translation
// for it they stay as Qt has them.
#include <QApplication>
#include <QLocale>
#include <QtTest>

#include "app/qt_translations.h"

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void qtTextsInTheUsersLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("saveButton");
    QTest::addColumn<QString>("overwriteQuestion");
    QTest::newRow("simplified Chinese") << "zh_CN" << "保存(&S)" << "%1 已存在。\n您想要替换它吗？";
    QTest::newRow("no translation (Esperanto)") << "eo" << "&Save"
                                                << "%1 already exists.\nDo you want to replace it?";
  }
  void qtTextsInTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, saveButton);
    QFETCH(QString, overwriteQuestion);
    QLocale::setDefault(QLocale(locale));
    kestrova::app::installQtTranslations(*qApp);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Save"), saveButton);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
             overwriteQuestion);
  }

  // Leaves no translation behind for the next row.
  void cleanup() {
    for (auto* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
