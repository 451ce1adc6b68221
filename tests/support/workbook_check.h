// Checks a member workbook with an independent reader: workbook_check.py
// beside this file, run by Python with openpyxl (python3-openpyxl).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::testing {

// A row as a spreadsheet shows it: nickname, QQ number, e-mail (UTF-8).
using WorkbookRow = std::array<std::string, 3>;

// What the reader finds wrong with the workbook at `workbook` (under any
// name), which should hold `rows` below its header; empty when it is as it
// should be.
std::string workbookProblems(const std::filesystem::path& workbook, const std::vector<WorkbookRow>& rows);

}  // namespace kestrova::testing
