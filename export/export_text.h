// The bytes of the export files: local text (code page 936) as the rows hold
// it, every line ended by CR LF, no byte-order mark. Built a row at a time,
// so that a file can be written as its rows are found, or from a whole list.
#pragma once

#include <string>
#include <string_view>

#include "export/row_halves.h"
#include "extract/result_list.h"

namespace kestrova {

enum class ExportFormat {
  Emails,     // the e-mail half of each row that holds a '|' character
  Nicknames,  // the nickname half of each row that holds a '|' character
  Rows,       // every row whole
  Csv,        // a spreadsheet-ready table: the header "昵称,QQ号,邮箱", then per
              // row that holds a '|' its nickname, account number and e-mail
};

// What a file of the format begins with: the CSV's header line, or nothing.
std::string exportHeader(ExportFormat format);
// Appends the line of one row to `out` (none for a row the format skips).
void appendExportLine(std::string& out, std::string_view row, ExportFormat format);

// The whole file for a list: the header, then every row's line.
std::string exportText(const ResultList& results, ExportFormat format);

// The same for each format on its own.
std::string exportHalves(const ResultList& results, RowHalf half);
std::string exportCsv(const ResultList& results);

}  // namespace kestrova
