// A build without libxlsxwriter writes no workbooks: the programs ask
// kMemberWorkbooksAvailable and never start one.
#include <stdexcept>

#include "export/workbook/member_workbook.h"

namespace kestrova {

const bool kMemberWorkbooksAvailable = false;

struct MemberWorkbook::Sheet {};

MemberWorkbook::MemberWorkbook(const std::filesystem::path&) {
  throw std::logic_error("This build of Kestrova writes no workbooks");
}

MemberWorkbook::~MemberWorkbook() = default;

void MemberWorkbook::addRow(std::string_view) {}

void MemberWorkbook::finish() {}

}  // namespace kestrova
