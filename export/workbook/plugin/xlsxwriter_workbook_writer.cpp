// The workbook writer plugin on libxlsxwriter, in its constant-memory mode:
// each row goes to the library's temporary file as it comes. Making the
// workbook and writing it out are where the library fails and prints why;
// the caller says so in its own words.
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "export/workbook/plugin/library_messages.h"
#include "export/workbook/workbook_writer_plugin.h"

#ifdef _WIN32
#define KESTROVA_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KESTROVA_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

struct KestrovaWorkbook {
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* worksheet = nullptr;
  lxw_format* text = nullptr;
  uint16_t columns = 0;
  lxw_row_t lastRow = 0;  // the header's, until a row follows
};

namespace {

#ifdef _WIN32
constexpr int kNoSystemError = 29;  // ERROR_WRITE_FAULT
#else
constexpr int kNoSystemError = EIO;
#endif

// The library reports a failure as its own code; why the system refused (a
// full disk, a folder without write permission) is left in errno, and on
// Windows, as the system's own number, in _doserrno.
void clearSystemError() {
  errno = 0;
#ifdef _WIN32
  _doserrno = 0;
#endif
}

int systemError() {
#ifdef _WIN32
  if (_doserrno != 0) return static_cast<int>(_doserrno);
#else
  if (errno != 0) return errno;
#endif
  return kNoSystemError;
}

void discard(KestrovaWorkbook* workbook) {
  if (workbook == nullptr) return;
  if (workbook->workbook != nullptr) lxw_workbook_free(workbook->workbook);
  delete workbook;
}

int writeRow(KestrovaWorkbook& workbook, lxw_row_t row, const char* const* cells, lxw_format* format) {
  for (lxw_col_t column = 0; column < workbook.columns; ++column) {
    clearSystemError();
    if (worksheet_write_string(workbook.worksheet, row, column, cells[column], format) != LXW_NO_ERROR) {
      return systemError();
    }
  }
  return 0;
}

KestrovaWorkbook* create(const char* file, const char* sheetName, const char* const* header, uint16_t columns,
                         int* error) {
  const LibraryMessagesHeldBack heldBack;
  auto* workbook = new (std::nothrow) KestrovaWorkbook;
  if (workbook == nullptr) {
    *error = ENOMEM;
    return nullptr;
  }
  workbook->columns = columns;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  clearSystemError();
  workbook->workbook = workbook_new_opt(file, &options);
  // The sheet's rows go to a temporary file made now.
  if (workbook->workbook != nullptr) workbook->worksheet = workbook_add_worksheet(workbook->workbook, sheetName);
  lxw_format* bold = workbook->worksheet != nullptr ? workbook_add_format(workbook->workbook) : nullptr;
  workbook->text = bold != nullptr ? workbook_add_format(workbook->workbook) : nullptr;
  if (workbook->text == nullptr) {
    *error = systemError();
    discard(workbook);
    return nullptr;
  }
  format_set_bold(bold);
  format_set_num_format(workbook->text, "@");  // what is typed into a cell later stays text too
  worksheet_freeze_panes(workbook->worksheet, 1, 0);
  if ((*error = writeRow(*workbook, 0, header, bold)) != 0) {
    discard(workbook);
    return nullptr;
  }
  return workbook;
}

int addRow(KestrovaWorkbook* workbook, const char* const* cells) {
  return writeRow(*workbook, ++workbook->lastRow, cells, workbook->text);
}

int finish(KestrovaWorkbook* workbook, const double* widths) {
  const LibraryMessagesHeldBack heldBack;
  for (lxw_col_t column = 0; column < workbook->columns; ++column) {
    worksheet_set_column(workbook->worksheet, column, column, widths[column], workbook->text);
  }
  clearSystemError();
  // The library frees the workbook whether or not it could write it.
  const lxw_error error = workbook_close(workbook->workbook);
  workbook->workbook = nullptr;
  discard(workbook);
  return error == LXW_NO_ERROR ? 0 : systemError();
}

constexpr KestrovaWorkbookWriter kWriter{create, addRow, finish, discard};

}  // namespace

extern "C" KESTROVA_PLUGIN_EXPORT const KestrovaWorkbookWriter* kestrova_workbook_writer_1() { return &kWriter; }
