// The local pages the window and capture tests load, under tests/data/pages.
#pragma once

#include <QUrl>
#include <QtGlobal>

inline QUrl testPage(const QString& name) {
  return QUrl::fromLocalFile(qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/pages/") +
                             name);
}
