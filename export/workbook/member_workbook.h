// The member list as an Excel workbook (.xlsx): one sheet "群成员" whose bold,
// frozen header "昵称", "QQ号", "邮箱" is followed, per member, by its
// nickname, account number and e-mail address, as in the CSV file
// (MemberText::cells). Every cell is a text cell in Unicode, so that a number keeps
// every digit and a nickname that starts like a formula stays text; each
// column is as wide as its widest cell.
//
// The file is written by the workbook writer plugin, built where CMake finds
// libxlsxwriter and loaded when the first workbook starts, so that the
// programs start without the library. A build without it has
// kMemberWorkbooksAvailable false, and the programs offer the text exports
// alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "export/member_text.h"
#include "extract/result_list.h"

namespace kestrova {

extern const bool kMemberWorkbooksAvailable;

// A workbook that takes its rows one at a time and keeps none of them: each
// row goes into the library's temporary file as it comes (its constant-memory
// mode), so a list of a million rows costs no more memory than a short one.
class MemberWorkbook {
 public:
  // Starts the workbook that finish() writes to `file`. Throws
  // WorkbookWriterUnavailable (workbook_writer_loader.h) when the plugin is
  // missing or does not load, before anything is written, and ExportError
  // when the workbook cannot be started. `text` makes the cells and must
  // outlive the workbook.
  MemberWorkbook(const std::filesystem::path& file, const MemberText& text);
  // A workbook never finished leaves no file.
  ~MemberWorkbook();
  MemberWorkbook(const MemberWorkbook&) = delete;
  MemberWorkbook& operator=(const MemberWorkbook&) = delete;

  // Adds the member's cells below the others.
  void addMember(const MemberRecord& member);
  // Writes the file. Throws ExportError when the workbook cannot be made or
  // written, with the system's error number where there is one.
  void finish();

 private:
  struct Sheet;
  std::unique_ptr<Sheet> sheet_;
};

// The workbook of every member of `results`, written to `file`.
inline void writeMemberWorkbook(const std::filesystem::path& file, const ResultList& results,
                                const MemberText& text) {
  MemberWorkbook workbook(file, text);
  for (std::size_t i = 0; i < results.resultCount(); ++i) workbook.addMember(results.recordAt(i));
  workbook.finish();
}

}  // namespace kestrova
