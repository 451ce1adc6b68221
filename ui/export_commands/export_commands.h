// The export commands of the result list: the e-mail addresses, the nicknames
// or the whole table (a workbook, or a CSV file), saved to a file the user
// names in the save dialog.
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <span>

class QFileDialog;
class QWidget;

namespace kestrova {
class ResultList;
}

namespace kestrova::ui {

struct ExportFileType;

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
  void exportAll();        // "导出保存" and "导出QQ全部": the spreadsheet table, as
                           // the type chosen in the dialog or the name's extension says

 private:
  void offerFileTypes(std::span<const ExportFileType> types);
  void exportFile(std::span<const ExportFileType> types);

  QWidget* window_;
  const ResultList& results_;
  QFileDialog* saveDialog_;
  std::span<const ExportFileType> offeredTypes_;  // by the dialog now, the first chosen
  bool exporting_ = false;  // an export is under way, its dialog perhaps open
  std::deque<std::function<void()>> waitingExports_;
};

}  // namespace kestrova::ui
