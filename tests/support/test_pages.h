// The local pages the window and capture tests load, under tests/data/pages.
#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace kestrova::testing {

inline QUrl testPage(const QString& name) {
  return QUrl::fromLocalFile(qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/pages/") +
                             name);
}

}  // namespace kestrova::testing
