// The member workbook: the rows made into cells here, written by the
// workbook writer plugin, which is loaded when the first workbook starts.
#include "export/workbook/member_workbook.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "export/export_error.h"
#include "export/workbook/workbook_writer_loader.h"
#include "extract/local_text.h"

#ifndef KESTROVA_WRITES_WORKBOOKS
#error "KESTROVA_WRITES_WORKBOOKS must say whether the build has the workbook writer plugin"
#endif

namespace kestrova {

const bool kMemberWorkbooksAvailable = KESTROVA_WRITES_WORKBOOKS;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSheetName = "群成员";
constexpr std::array<const char*, 3> kHeader{"昵称", "QQ号", "邮箱"};
// A sheet's rows, the header's among them.
constexpr std::size_t kSheetRows = 1048576;
constexpr const char* kTooManyRowsText =
    "An Excel sheet holds at most 1,048,575 members; save this list as a CSV file instead";
// Excel's widest column, in characters.
constexpr double kMaxColumnWidth = 255;

#ifdef _WIN32
constexpr int kTooManyRows = 223;  // ERROR_FILE_TOO_LARGE
#else
constexpr int kTooManyRows = EFBIG;
#endif

void check(int systemError) {
  if (systemError != 0) throw ExportError(systemError);
}

// The name as the writer opens it: UTF-8 on Windows, which it hands to the
// wide API, the file system's own bytes elsewhere.
std::string writerFileName(const fs::path& file) {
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

// Appends local text to `cells` as a cell holds it, closed by a NUL: UTF-8
// that a spreadsheet reads back as this very text. The format reads "_xHHHH_"
// as the character numbered HHHH, so a literal one has its '_' written as an
// escape, "_x005F_"; a NUL, which the library's C strings cannot carry, is
// written as its escape too. The library escapes the other control
// characters itself.
void appendCellText(std::string_view local, std::string& cells) {
  const std::size_t start = cells.size();
  appendLocalAsUtf8(local, cells);
  const std::string_view text = std::string_view(cells).substr(start);
  if (text.find('\0') != std::string_view::npos || text.find("_x") != std::string_view::npos) {
    const std::string plain(text);
    cells.resize(start);
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == '\0') {
        cells += "_x0000_";
      } else if (isEscapeAt(plain, i)) {
        cells += "_x005F_";
      } else {
        cells += plain[i];
      }
    }
  }
  cells += '\0';
}

}  // namespace

struct MemberWorkbook::Sheet {
  Sheet(const KestrovaWorkbookWriter& loaded, const MemberText& memberText) : writer(loaded), text(memberText) {}
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  ~Sheet() {
    if (workbook) writer.discard(workbook);  // never written
  }

  const KestrovaWorkbookWriter& writer;
  const MemberText& text;
  KestrovaWorkbook* workbook = nullptr;  // until written
  std::size_t rows = 1;                  // the header
  // The widest cell of each column in bytes of local text: a character of
  // two bytes is one that takes two columns' width (a Chinese character).
  std::array<std::size_t, kHeader.size()> widths{};
  std::string cells;  // a row's cells, each closed by a NUL; kept for the next row
  std::string made;   // the cells MemberText had to make; kept for the next row
};

MemberWorkbook::MemberWorkbook(const fs::path& file, const MemberText& text)
    : sheet_(std::make_unique<Sheet>(workbookWriter(), text)) {
  Sheet& sheet = *sheet_;
  for (std::size_t column = 0; column < kHeader.size(); ++column) {
    sheet.widths[column] = toLocal(kHeader[column]).size();
  }
  int error = 0;
  sheet.workbook = sheet.writer.create(writerFileName(file).c_str(), kSheetName, kHeader.data(),
                                       static_cast<std::uint16_t>(kHeader.size()), &error);
  if (sheet.workbook == nullptr) check(error != 0 ? error : ENOMEM);
}

MemberWorkbook::~MemberWorkbook() = default;

void MemberWorkbook::addMember(const MemberRecord& member) {
  Sheet& sheet = *sheet_;
  if (sheet.rows == kSheetRows) throw ExportError(kTooManyRows, kTooManyRowsText);
  const MemberText::Cells made = sheet.text.cells(member, sheet.made);
  const std::array<std::string_view, kHeader.size()> cells{made.nickname, made.account, made.email};
  std::array<std::size_t, kHeader.size()> starts{};
  sheet.cells.clear();
  for (std::size_t column = 0; column < cells.size(); ++column) {
    sheet.widths[column] = std::max(sheet.widths[column], cells[column].size());
    starts[column] = sheet.cells.size();
    appendCellText(cells[column], sheet.cells);
  }
  std::array<const char*, kHeader.size()> texts{};
  for (std::size_t column = 0; column < cells.size(); ++column) texts[column] = sheet.cells.data() + starts[column];
  check(sheet.writer.addRow(sheet.workbook, texts.data()));
  ++sheet.rows;
}

void MemberWorkbook::finish() {
  Sheet& sheet = *sheet_;
  std::array<double, kHeader.size()> widths{};
  for (std::size_t column = 0; column < widths.size(); ++column) {
    // A little room beside the widest text, as a spreadsheet fits a column.
    widths[column] = std::min(static_cast<double>(sheet.widths[column]) + 2, kMaxColumnWidth);
  }
  // The writer frees the workbook whether or not it could write it.
  check(sheet.writer.finish(std::exchange(sheet.workbook, nullptr), widths.data()));
}

}  // namespace kestrova
