// The member workbook, written with libxlsxwriter.
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "export/export_error.h"
#include "export/row_halves.h"
#include "export/workbook/member_workbook.h"
#include "extract/local_text.h"

namespace kestrova {

const bool kMemberWorkbooksAvailable = true;

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kHeader{"昵称", "QQ号", "邮箱"};
// Excel's widest column, in characters.
constexpr double kMaxColumnWidth = 255;

#ifdef _WIN32
constexpr int kNoSystemError = 29;      // ERROR_WRITE_FAULT
constexpr int kTooManyRows = 223;       // ERROR_FILE_TOO_LARGE
#else
constexpr int kNoSystemError = EIO;
constexpr int kTooManyRows = EFBIG;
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

[[noreturn]] void failAfterLibraryCall() {
#ifdef _WIN32
  if (_doserrno != 0) throw ExportError(static_cast<int>(_doserrno));
#else
  if (errno != 0) throw ExportError(errno);
#endif
  throw ExportError(kNoSystemError);
}

// The name as the library opens it: UTF-8 on Windows, which it hands to the
// wide API, the file system's own bytes elsewhere.
std::string libraryFileName(const fs::path& file) {
#ifdef _WIN32
  const std::u8string name = file.u8string();
  return {name.begin(), name.end()};
#else
  return file.string();
#endif
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Whether `text` holds an escape "_xHHHH_" at `pos`.
bool isEscapeAt(std::string_view text, std::size_t pos) {
  return text.substr(pos, 2) == "_x" && pos + 6 < text.size() && text[pos + 6] == '_' &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(pos + 2),
                     text.begin() + static_cast<std::ptrdiff_t>(pos + 6), isHexDigit);
}

// Local text as a cell holds it: UTF-8 that a spreadsheet reads back as this
// very text. The format reads "_xHHHH_" as the character numbered HHHH, so a
// literal one has its '_' written as an escape, "_x005F_"; a NUL, which the
// library's C strings cannot carry, is written as its escape too. The library
// escapes the other control characters itself.
std::string cellText(std::string_view local) {
  std::string text = localToUtf8(local);
  if (text.find('\0') == std::string::npos && text.find("_x") == std::string::npos) return text;
  std::string escaped;
  escaped.reserve(text.size() + 14);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') {
      escaped += "_x0000_";
    } else if (isEscapeAt(text, i)) {
      escaped += "_x005F_";
    } else {
      escaped += text[i];
    }
  }
  return escaped;
}

}  // namespace

struct MemberWorkbook::Sheet {
  ~Sheet() {
    if (workbook) lxw_workbook_free(workbook);  // never written
  }

  lxw_workbook* workbook = nullptr;  // until written
  lxw_worksheet* worksheet = nullptr;
  lxw_format* text = nullptr;
  lxw_row_t lastRow = 0;  // the header's, until a member follows
  // The widest cell of each column in bytes of local text: a character of
  // two bytes is one that takes two columns' width (a Chinese character).
  std::array<std::size_t, 3> widths{};
};

MemberWorkbook::MemberWorkbook(const fs::path& file) : sheet_(std::make_unique<Sheet>()) {
  Sheet& sheet = *sheet_;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  clearSystemError();
  sheet.workbook = workbook_new_opt(libraryFileName(file).c_str(), &options);
  if (!sheet.workbook) failAfterLibraryCall();
  // Its rows go to a temporary file made now.
  sheet.worksheet = workbook_add_worksheet(sheet.workbook, "群成员");
  if (!sheet.worksheet) failAfterLibraryCall();

  lxw_format* bold = workbook_add_format(sheet.workbook);
  sheet.text = workbook_add_format(sheet.workbook);
  if (!bold || !sheet.text) failAfterLibraryCall();
  format_set_bold(bold);
  format_set_num_format(sheet.text, "@");  // what is typed into a cell later stays text too
  worksheet_freeze_panes(sheet.worksheet, 1, 0);
  for (lxw_col_t column = 0; column < kHeader.size(); ++column) {
    const std::string_view title = kHeader[column];
    if (worksheet_write_string(sheet.worksheet, 0, column, title.data(), bold) != LXW_NO_ERROR) {
      failAfterLibraryCall();
    }
    sheet.widths[column] = toLocal(title).size();
  }
}

MemberWorkbook::~MemberWorkbook() = default;

void MemberWorkbook::addRow(std::string_view row) {
  const auto nickname = rowHalf(row, RowHalf::Nickname);
  if (!nickname) return;
  const std::string_view email = *rowHalf(row, RowHalf::Email);
  Sheet& sheet = *sheet_;
  // The header and this many members fill every row a sheet has.
  if (sheet.lastRow == LXW_ROW_MAX - 1) throw ExportError(kTooManyRows);
  ++sheet.lastRow;
  const std::array<std::string_view, 3> cells{*nickname, accountNumber(email), email};
  for (lxw_col_t column = 0; column < cells.size(); ++column) {
    sheet.widths[column] = std::max(sheet.widths[column], cells[column].size());
    clearSystemError();
    const std::string text = cellText(cells[column]);
    if (worksheet_write_string(sheet.worksheet, sheet.lastRow, column, text.c_str(), sheet.text) !=
        LXW_NO_ERROR) {
      failAfterLibraryCall();
    }
  }
}

void MemberWorkbook::finish() {
  Sheet& sheet = *sheet_;
  for (lxw_col_t column = 0; column < sheet.widths.size(); ++column) {
    // A little room beside the widest text, as a spreadsheet fits a column.
    const double width = std::min(static_cast<double>(sheet.widths[column]) + 2, kMaxColumnWidth);
    worksheet_set_column(sheet.worksheet, column, column, width, sheet.text);
  }
  clearSystemError();
  // The library frees the workbook whether or not it could write it.
  const lxw_error error = workbook_close(std::exchange(sheet.workbook, nullptr));
  if (error != LXW_NO_ERROR) failAfterLibraryCall();
}

}  // namespace kestrova
