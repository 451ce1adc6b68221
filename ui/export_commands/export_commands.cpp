#include "ui/export_commands/export_commands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QScopeGuard>
#include <QStringList>
#include <QWidget>

#include <filesystem>

#include "export/export_file.h"
#include "export/export_text.h"
#include "ui/common/dialog_modality.h"
#include "ui/common/handler_guard.h"
#include "ui/export_commands/export_folder.h"

namespace kestrova::ui {

// What a file of one kind is called in the dialog, as a Qt name filter
// "label (patterns)", and the extension a name typed without one gets. The
// dialog hides the patterns, so the label reads as given.
struct SaveFileKind {
  const char* nameFilter;
  const char* suffix;
};

namespace {

constexpr SaveFileKind kTextFile{"Text files(*.txt) (*.txt)", "txt"};
constexpr SaveFileKind kCsvFile{"CSV files(*.csv) (*.csv)", "csv"};

// The chosen name as the file system spells it.
std::filesystem::path nativePath(const QString& fileName) {
#ifdef Q_OS_WIN
  return std::filesystem::path(fileName.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

}  // namespace

ExportCommands::ExportCommands(QWidget* window, const ResultList& results)
    : QObject(window),
      window_(window),
      results_(results),
      saveDialog_(new QFileDialog(window)) {
  Q_ASSERT(window_);
  saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
  saveDialog_->setFileMode(QFileDialog::AnyFile);
  saveDialog_->setOption(QFileDialog::DontConfirmOverwrite, false);
  saveDialog_->setOption(QFileDialog::HideNameFilterDetails);
  saveDialog_->setSizeGripEnabled(true);
  makeModalToItsWindow(*saveDialog_);
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
  // Qt's own dialog: the same on every desktop, and under a virtual display.
  saveDialog_->setOption(QFileDialog::DontUseNativeDialog);
#endif
  setFileKind(kTextFile);
}

void ExportCommands::exportEmails() {
  exportFile(kTextFile, [](const ResultList& results) {
    return exportHalves(results, RowHalf::Email);
  });
}

void ExportCommands::exportNicknames() {
  exportFile(kTextFile, [](const ResultList& results) {
    return exportHalves(results, RowHalf::Nickname);
  });
}

void ExportCommands::exportAll() { exportFile(kCsvFile, exportCsv); }

void ExportCommands::setFileKind(const SaveFileKind& kind) {
  saveDialog_->setNameFilters({QString::fromUtf8(kind.nameFilter)});
  saveDialog_->setDefaultSuffix(QString::fromUtf8(kind.suffix));
}

void ExportCommands::exportFile(const SaveFileKind& kind, BuildBytes buildBytes) {
  // The dialog's event loop also runs calls queued meanwhile: an export
  // asked for then waits for this one to end instead of taking over its
  // dialog (which would drop it, and change the dialog under the user).
  if (exporting_) {
    waitingExports_.push_back(
        [this, kind, buildBytes] { runGuarded([&] { exportFile(kind, buildBytes); }); });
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

  // Set anew every time: a name chosen once is not offered again.
  setFileKind(kind);
  saveDialog_->setWindowTitle(QStringLiteral("搜索结果保存为"));
  saveDialog_->setDirectory(exportStartFolder(QCoreApplication::applicationDirPath()));
  saveDialog_->selectFile(QString::number(results_.resultCount()) + u'.' +
                           QString::fromUtf8(kind.suffix));
  window_->repaint();
  const bool accepted = saveDialog_->exec() == QDialog::Accepted;
  window_->repaint();
  const QStringList chosen = saveDialog_->selectedFiles();
  if (!accepted || chosen.isEmpty()) return;

  writeExportFile(nativePath(chosen.first()), buildBytes(results_));
}

}  // namespace kestrova::ui
