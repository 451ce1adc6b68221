// The run that the leftover check looks after: a page on a local HTTP
// server stores all it can (cookies from its server and its script, local
// and session storage, an IndexedDB database, a cache storage entry, cached
// files), then the browser goes away. Runs as a child process of the check,
// with a home of its own.
#pragma once

#include <QObject>

class SignedInRun : public QObject {
  Q_OBJECT

 public:
  enum class Browser {
    MainWindow,     // the program's own window, as the user signs in with it
    StoredProfile,  // an engine profile that keeps its data, for contrast
  };

  explicit SignedInRun(Browser browser) : browser_(browser) {}

 private slots:
  void pageStoresItsDataThenTheBrowserCloses();

 private:
  Browser browser_;
};
