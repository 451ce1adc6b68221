// The export commands of the result list: the e-mail addresses, the nicknames
// or the whole table (a workbook, or a CSV file), saved to a file the user
// names in the save dialog.
#pragma once

#include <QObject>

#include <memory>
#include <span>

class QFileDialog;
class QWidget;

namespace kestrova {
class ResultList;
}

namespace kestrova::ui {

class CommandJob;
struct ExportFileType;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // `window` (the main window, not null) owns the commands and their save
  // dialog, which is modal to it. The list is read anew by every export and
  // must outlive the commands.
  ExportCommands(QWidget* window, const ResultList& results);

  QFileDialog* saveDialog() const { return saveDialog_; }

  // The commands as jobs for the window's command runner: the save dialog
  // (an empty list opens none), then the file written on a worker thread
  // while the window goes on painting. A failed write fails the job with its
  // ExportError's message once the file is closed. Cancelled, a job rejects
  // its dialog; a file being written is finished first.
  std::unique_ptr<CommandJob> exportEmails();     // "导出QQ邮箱": one e-mail address per line
  std::unique_ptr<CommandJob> exportNicknames();  // "导出QQ昵称": one nickname per line
  std::unique_ptr<CommandJob> exportAll();        // "导出保存" and "导出QQ全部": the spreadsheet
                                                  // table, as the type chosen in the dialog or
                                                  // the name's extension says

 private:
  class ExportJob;

  void offerFileTypes(std::span<const ExportFileType> types);
  // Sets the dialog for an export of `types`; a name or a type chosen once
  // is not offered again.
  void prepareDialog(std::span<const ExportFileType> types);

  const ResultList& results_;
  QFileDialog* saveDialog_;
  std::span<const ExportFileType> offeredTypes_;  // by the dialog now, the first chosen
};

}  // namespace kestrova::ui
