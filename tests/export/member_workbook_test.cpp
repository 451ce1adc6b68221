// The member workbook, read back by an independent reader (openpyxl).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/workbook/member_workbook.h"
#include "tests/export/export_file_fixture.h"
#include "tests/support/built_workbook_writer.h"
#include "tests/support/test_text.h"
#include "tests/support/workbook_check.h"

namespace kestrova {
namespace {

using namespace kestrova::testing;

const MemberText kText(kTestMailDomain);

std::string mailOf(std::string_view account) { return std::string(account) + "@" + std::string(kTestMailDomain); }

struct MemberCase {
  std::string nickname;  // local text
  std::string number;
  WorkbookRow shown;     // the cells as a spreadsheet shows them
};

// Nicknames a spreadsheet or its file format would take for something else,
// and every kind of text the code page gives.
std::vector<MemberCase> trickyMembers() {
  const std::string mail = mailOf("10245678");
  return {
      {L("林小雨"), "10245678", {"林小雨", "10245678", mailOf("10245678")}},
      {"=1+1", "1", {"=1+1", "1", mailOf("1")}},
      {"+1", "2", {"+1", "2", mailOf("2")}},
      {"-2+3", "3", {"-2+3", "3", mailOf("3")}},
      {"@SUM(A1)", "4", {"@SUM(A1)", "4", mailOf("4")}},
      {"Lee, \"Tom\"", "5", {"Lee, \"Tom\"", "5", mailOf("5")}},
      {L("東方東"), "6", {"東方東", "6", mailOf("6")}},  // 0x7C second bytes
      {L("Alice😀"), "7", {"Alice?", "7", mailOf("7")}},  // the code page has no emoji
      {"", "8", {"", "8", mailOf("8")}},
      {"n", "12345678901234567890", {"n", "12345678901234567890", mailOf("12345678901234567890")}},
      {"_x0041_ and _x00e9_", "9", {"_x0041_ and _x00e9_", "9", mailOf("9")}},
      // Every control character of a nickname is written as '?'.
      {std::string("tab\tctl\x01nul\0end\x7F", 16), "10", {"tab?ctl?nul?end?", "10", mailOf("10")}},
      {"euro \x80", "11", {"euro €", "11", mailOf("11")}},
      {L("很长的昵称很长的昵称很长的昵称很长的昵称"), "12", {"很长的昵称很长的昵称很长的昵称很长的昵称", "12", mailOf("12")}},
  };
}

class MemberWorkbookTest : public ExportFileTest {
 protected:
  void SetUp() override {
    ExportFileTest::SetUp();
    useBuiltWorkbookWriter();
  }
};

TEST_F(MemberWorkbookTest, CellsAreTextAndReadBackAsTheRows) {
  ResultList list;
  std::vector<WorkbookRow> expected;
  for (const MemberCase& member : trickyMembers()) {
    ASSERT_TRUE(list.appendRecord({member.nickname, member.number}));
    expected.push_back(member.shown);
  }
  const fs::path file = folder_ / "members.xlsx";
  writeMemberWorkbook(file, list, kText);
  EXPECT_EQ(workbookProblems(file, expected), "");
}

TEST_F(MemberWorkbookTest, EmptyListGivesTheHeaderAlone) {
  const fs::path file = folder_ / "empty.xlsx";
  writeMemberWorkbook(file, ResultList(), kText);
  EXPECT_EQ(workbookProblems(file, {}), "");
}

// The workbook of `list` through the export file writer, as the programs
// write it; gives the error's text, "" when there is none.
std::string exportWorkbook(const fs::path& target, const ResultList& list) {
  try {
    writeExportFile(target, [&](const fs::path& file) { writeMemberWorkbook(file, list, kText); });
    return "";
  } catch (const ExportError& error) {
    return error.what();
  }
}

// An earlier file stays as it was when the workbook cannot take its place,
// with the texts of every export.
TEST_F(MemberWorkbookTest, FailedExportLeavesTheEarlierFile) {
  ResultList list;
  list.appendRecord({"a", "1"});
  const fs::path target = folder_ / "members.xlsx";
  writeRaw(target, "earlier", 0444);
  const std::set<std::string> before = namesIn(folder_);

  EXPECT_EQ(exportWorkbook(target, list), "File access denied");
  EXPECT_EQ(readFile(target), "earlier");
  EXPECT_EQ(exportWorkbook(folder_ / "gone" / "members.xlsx", list), "Invalid filename");
  EXPECT_EQ(namesIn(folder_), before);

  ::chmod(target.c_str(), 0644);
  EXPECT_EQ(exportWorkbook(target, list), "");
  EXPECT_EQ(workbookProblems(target, {{"a", "1", mailOf("1")}}), "");
}

// A list longer than a sheet is refused with the limit named and the CSV
// file suggested, and the earlier file stays.
TEST_F(MemberWorkbookTest, ListLongerThanASheetIsRefusedWithTheLimit) {
  ResultList list;
  for (int i = 0; i < 1048576; ++i) list.appendRecord({"a", "1"});
  const fs::path target = folder_ / "members.xlsx";
  writeRaw(target, "earlier", 0644);
  EXPECT_EQ(exportWorkbook(target, list),
            "An Excel sheet holds at most 1,048,575 members; save this list as a CSV file instead");
  EXPECT_EQ(readFile(target), "earlier");
}

TEST_F(MemberWorkbookTest, WorkbookNeverFinishedLeavesNoFile) {
  const fs::path file = folder_ / "abandoned.xlsx";
  {
    MemberWorkbook workbook(file, kText);
    workbook.addMember({"a", "1"});
  }
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace kestrova
