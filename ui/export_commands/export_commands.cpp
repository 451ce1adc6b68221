#include "ui/export_commands/export_commands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <filesystem>

#include "export/export_file.h"
#include "export/export_text.h"
#include "export/workbook/member_workbook.h"
#include "ui/background/off_gui_thread.h"
#include "ui/errors/handler_guard.h"
#include "ui/export_commands/export_folder.h"
#include "ui/export_commands/save_dialog.h"

namespace kestrova::ui {

namespace fs = std::filesystem;

// A kind of file an export offers in the dialog: its label there, the
// extension it lists and a name typed without one gets, and how the list is
// written as such a file.
struct ExportFileType {
  const char* label;
  const char* suffix;
  void (*write)(const fs::path& file, const ResultList& results);

  // As a Qt name filter, "label (*.suffix)"; the dialog hides the patterns,
  // so the label reads as given.
  QString nameFilter() const {
    return QString::fromUtf8(label) + QStringLiteral(" (*.") + QLatin1String(suffix) + u')';
  }
  // Whether the dialog's chosen filter is this type: Qt's own dialog gives
  // the label alone, a native one the whole name filter.
  bool isChosenAs(const QString& filter) const { return filter == QString::fromUtf8(label) || filter == nameFilter(); }
};

namespace {

void writeEmails(const fs::path& file, const ResultList& results) {
  writeExportFile(file, exportHalves(results, RowHalf::Email));
}

void writeNicknames(const fs::path& file, const ResultList& results) {
  writeExportFile(file, exportHalves(results, RowHalf::Nickname));
}

void writeCsv(const fs::path& file, const ResultList& results) { writeExportFile(file, exportCsv(results)); }

void writeWorkbook(const fs::path& file, const ResultList& results) {
  writeExportFile(file, [&results](const fs::path& workbook) { writeMemberWorkbook(workbook, results); });
}

constexpr ExportFileType kEmailFile[]{{"Text files(*.txt)", "txt", writeEmails}};
constexpr ExportFileType kNicknameFile[]{{"Text files(*.txt)", "txt", writeNicknames}};
// The workbook first: it opens in every spreadsheet program, the CSV only in
// one set to code page 936.
constexpr ExportFileType kTableFiles[]{{"Excel 工作簿(*.xlsx)", "xlsx", writeWorkbook},
                                       {"CSV files(*.csv)", "csv", writeCsv}};

std::span<const ExportFileType> tableFileTypes() {
  const std::span<const ExportFileType> types(kTableFiles);
  return kMemberWorkbooksAvailable ? types : types.subspan(1);
}

// The chosen name as the file system spells it.
fs::path nativePath(const QString& fileName) {
#ifdef Q_OS_WIN
  return fs::path(fileName.toStdWString());
#else
  return fs::path(QFile::encodeName(fileName).toStdString());
#endif
}

// The type whose name filter the dialog reports as chosen, if one is.
const ExportFileType* chosenType(std::span<const ExportFileType> types, const QString& filter) {
  const auto chosen =
      std::find_if(types.begin(), types.end(), [&](const ExportFileType& type) { return type.isChosenAs(filter); });
  return chosen != types.end() ? &*chosen : nullptr;
}

// The type a file is written as: the one its name's extension names, else
// the one chosen in the dialog.
const ExportFileType& typeToWrite(std::span<const ExportFileType> types, const QString& fileName,
                                  const QString& chosenFilter) {
  const QString suffix = QFileInfo(fileName).suffix();
  const auto named = std::find_if(types.begin(), types.end(), [&](const ExportFileType& type) {
    return suffix.compare(QLatin1String(type.suffix), Qt::CaseInsensitive) == 0;
  });
  if (named != types.end()) return *named;
  const ExportFileType* chosen = chosenType(types, chosenFilter);
  return chosen != nullptr ? *chosen : types.front();
}

}  // namespace

ExportCommands::ExportCommands(QWidget* window, const ResultList& results)
    : QObject(window),
      window_(window),
      results_(results),
      saveDialog_(new SaveDialog(window)) {
  Q_ASSERT(window_);
  saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
  saveDialog_->setFileMode(QFileDialog::AnyFile);
  saveDialog_->setOption(QFileDialog::DontConfirmOverwrite, false);
  saveDialog_->setOption(QFileDialog::HideNameFilterDetails);
  saveDialog_->setSizeGripEnabled(true);
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
  // Qt's own dialog: the same on every desktop, and under a virtual display.
  saveDialog_->setOption(QFileDialog::DontUseNativeDialog);
#endif
  // Another type chosen: a name typed without an extension gets its one (Qt's
  // dialog changes the extension of the name shown by itself).
  connect(saveDialog_, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    if (const ExportFileType* chosen = chosenType(offeredTypes_, filter)) {
      saveDialog_->setDefaultSuffix(QLatin1String(chosen->suffix));
    }
  });
  offerFileTypes(kEmailFile);
}

void ExportCommands::exportEmails() { exportFile(kEmailFile); }

void ExportCommands::exportNicknames() { exportFile(kNicknameFile); }

void ExportCommands::exportAll() { exportFile(tableFileTypes()); }

void ExportCommands::offerFileTypes(std::span<const ExportFileType> types) {
  offeredTypes_ = types;
  QStringList filters;
  for (const ExportFileType& type : types) filters << type.nameFilter();
  saveDialog_->setNameFilters(filters);
  saveDialog_->selectNameFilter(filters.first());
  saveDialog_->setDefaultSuffix(QLatin1String(types.front().suffix));
}

void ExportCommands::exportFile(std::span<const ExportFileType> types) {
  // The dialog's event loop also runs calls queued meanwhile: an export
  // asked for then waits for this one to end instead of taking over its
  // dialog (which would drop it, and change the dialog under the user).
  if (exporting_) {
    waitingExports_.push_back([this, types] { runGuarded([&] { exportFile(types); }); });
    return;
  }
  exporting_ = true;
  const auto next = qScopeGuard([this] {
    exporting_ = false;
    if (waitingExports_.empty()) return;
    QMetaObject::invokeMethod(this, std::move(waitingExports_.front()), Qt::QueuedConnection);
    waitingExports_.pop_front();
  });

  if (results_.isEmpty()) return;

  // Set anew every time: a name or a type chosen once is not offered again.
  offerFileTypes(types);
  saveDialog_->setWindowTitle(QStringLiteral("搜索结果保存为"));
  saveDialog_->setDirectory(exportStartFolder(QCoreApplication::applicationDirPath()));
  saveDialog_->selectFile(QString::number(results_.resultCount()) + u'.' + QLatin1String(types.front().suffix));
  window_->repaint();
  const bool accepted = saveDialog_->exec() == QDialog::Accepted;
  window_->repaint();
  const QStringList chosen = saveDialog_->selectedFiles();
  if (!accepted || chosen.isEmpty()) return;

  const ExportFileType& type = typeToWrite(types, chosen.first(), saveDialog_->selectedNameFilter());
  const fs::path file = nativePath(chosen.first());
  // A large list takes a while as a workbook: the window goes on painting,
  // and takes no other command meanwhile.
  runOffGuiThread([&] { type.write(file, results_); });
}

}  // namespace kestrova::ui
