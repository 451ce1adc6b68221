// The export commands of the result list: the e-mail addresses, the nicknames
// or the whole table, saved to a file the user names in the save dialog.
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <string>

class QFileDialog;
class QWidget;

namespace kestrova {
class ResultList;
}

namespace kestrova::ui {

struct SaveFileKind;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // `window` (the main window, not null) owns the commands and their save
  // dialog, which is modal to it. The list is read anew by every export and
  // must outlive the commands.
  ExportCommands(QWidget* window, const ResultList& results);

  QFileDialog* saveDialog() const { return saveDialog_; }

  // A failed write throws its ExportError once the file is closed; the
  // handler guard that runs the command shows it.
  void exportEmails();     // "导出QQ邮箱": one e-mail address per line
  void exportNicknames();  // "导出QQ昵称": one nickname per line
  void exportAll();        // "导出保存" and "导出QQ全部": the spreadsheet table

 private:
  using BuildBytes = std::string (*)(const ResultList&);

  void setFileKind(const SaveFileKind& kind);
  void exportFile(const SaveFileKind& kind, BuildBytes buildBytes);

  QWidget* window_;
  const ResultList& results_;
  QFileDialog* saveDialog_;
  bool exporting_ = false;  // an export is under way, its dialog perhaps open
  std::deque<std::function<void()>> waitingExports_;
};

}  // namespace kestrova::ui
