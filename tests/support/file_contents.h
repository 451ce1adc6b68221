// A file's bytes, read and written whole by the tests that look at exports.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kestrova::testing {

// "(unreadable)" where the file cannot be read, which no export writes.
inline QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

inline bool writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace kestrova::testing
