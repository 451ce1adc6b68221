// The export commands of the result list: the e-mail addresses, the nicknames
// or the whole table, saved to a file the user names in the save dialog.
#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <string>

class QFileDialog;
class QWidget;

namespace kestrova {
class ResultList;
}

struct SaveFileKind;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // Shows a failure; the text has no closing full stop, the display adds it.
  using ErrorDisplay = std::function<void(const QString& message)>;

  // `window` (the main window, not null) owns the commands and their save
  // dialog, which is modal to it. The list is read anew by every export and
  // must outlive the commands.
  ExportCommands(QWidget* window, const kestrova::ResultList& results, ErrorDisplay showError);

  QFileDialog* saveDialog() const { return saveDialog_; }

 public slots:
  void exportEmails();           // "导出QQ邮箱": one e-mail address per line
  void exportNicknames();           // "导出QQ昵称": one nickname per line
  void exportAll();  // "导出保存" and "导出QQ全部": the spreadsheet table

 private:
  using BuildBytes = std::string (*)(const kestrova::ResultList&);

  void setFileKind(const SaveFileKind& kind);
  void exportFile(const SaveFileKind& kind, BuildBytes buildBytes);

  QWidget* window_;
  const kestrova::ResultList& results_;
  ErrorDisplay showError_;
  QFileDialog* saveDialog_;
  bool exporting_ = false;  // an export is under way, its dialog perhaps open
  std::deque<std::function<void()>> waitingExports_;
};
