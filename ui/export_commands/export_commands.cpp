#include "ui/export_commands/export_commands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStringList>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "export/export_file.h"
#include "export/export_text.h"
#include "export/workbook/member_workbook.h"
#include "ui/commands/command_job.h"
#include "ui/export_commands/export_folder.h"
#include "ui/export_commands/save_dialog.h"
#include "ui/result_grid/program_member_text.h"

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

template <ExportFormat format>
void writeText(const fs::path& file, const ResultList& results) {
  writeExportFile(file, exportText(results, format, programMemberText()));
}

void writeWorkbook(const fs::path& file, const ResultList& results) {
  writeExportFile(file, [&results](const fs::path& workbook) {
    writeMemberWorkbook(workbook, results, programMemberText());
  });
}

constexpr ExportFileType kEmailFile[]{{"Text files(*.txt)", "txt", writeText<ExportFormat::Emails>}};
constexpr ExportFileType kNicknameFile[]{{"Text files(*.txt)", "txt", writeText<ExportFormat::Nicknames>}};
// The workbook first: it opens in every spreadsheet program, the CSV only in
// one set to code page 936.
constexpr ExportFileType kTableFiles[]{{"Excel 工作簿(*.xlsx)", "xlsx", writeWorkbook},
                                       {"CSV files(*.csv)", "csv", writeText<ExportFormat::Csv>}};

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
    : QObject(window), results_(results), saveDialog_(new SaveDialog(window)) {
  Q_ASSERT(window);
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

// One export: the dialog, then the write on a worker thread.
class ExportCommands::ExportJob : public CommandJob {
 public:
  ExportJob(ExportCommands& commands, std::span<const ExportFileType> types)
      : commands_(commands), types_(types) {
    connect(&writing_, &QFutureWatcherBase::finished, this, &ExportJob::written);
  }
  ~ExportJob() override {
    if (writing_.isRunning()) writing_.waitForFinished();
  }

  void cancel() override {
    if (commands_.saveDialog_->isVisible()) commands_.saveDialog_->reject();
  }

 protected:
  void start() override {
    if (commands_.results_.isEmpty()) return finish();
    commands_.prepareDialog(types_);
    connect(commands_.saveDialog_, &QDialog::finished, this, &ExportJob::chosen);
    commands_.saveDialog_->open();
  }

 private:
  void chosen(int result) {
    QFileDialog& dialog = *commands_.saveDialog_;
    disconnect(&dialog, nullptr, this, nullptr);
    const QStringList chosen = dialog.selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty()) return finish();
    const ExportFileType& type = typeToWrite(types_, chosen.first(), dialog.selectedNameFilter());
    // The list cannot change meanwhile: no other command runs.
    writing_.setFuture(QtConcurrent::run(
        [write = type.write, file = nativePath(chosen.first()), &results = commands_.results_] {
          try {
            write(file, results);
          } catch (...) {
            return std::current_exception();
          }
          return std::exception_ptr();
        }));
  }

  void written() {
    if (const std::exception_ptr failure = writing_.result()) return fail(failure);
    finish();
  }

  ExportCommands& commands_;
  std::span<const ExportFileType> types_;
  QFutureWatcher<std::exception_ptr> writing_;
};

std::unique_ptr<CommandJob> ExportCommands::exportEmails() { return std::make_unique<ExportJob>(*this, kEmailFile); }

std::unique_ptr<CommandJob> ExportCommands::exportNicknames() {
  return std::make_unique<ExportJob>(*this, kNicknameFile);
}

std::unique_ptr<CommandJob> ExportCommands::exportAll() {
  return std::make_unique<ExportJob>(*this, tableFileTypes());
}

void ExportCommands::offerFileTypes(std::span<const ExportFileType> types) {
  offeredTypes_ = types;
  QStringList filters;
  for (const ExportFileType& type : types) filters << type.nameFilter();
  saveDialog_->setNameFilters(filters);
  saveDialog_->selectNameFilter(filters.first());
  saveDialog_->setDefaultSuffix(QLatin1String(types.front().suffix));
}

void ExportCommands::prepareDialog(std::span<const ExportFileType> types) {
  offerFileTypes(types);
  saveDialog_->setWindowTitle(QStringLiteral("搜索结果保存为"));
  saveDialog_->setDirectory(exportStartFolder(QCoreApplication::applicationDirPath()));
  saveDialog_->selectFile(QString::number(results_.resultCount()) + u'.' + QLatin1String(types.front().suffix));
}

}  // namespace kestrova::ui
