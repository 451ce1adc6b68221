// The bytes of the export files, built from the result list: local text
// (code page 936) as the rows hold it, every line ended by CR LF, no
// byte-order mark.
#pragma once

#include <string>

#include "result_list.h"
#include "row_halves.h"

namespace kestrova {

// One line per row that holds a '|' character: the chosen half of the row.
std::string exportHalves(const ResultList& results, RowHalf half);

// One line per row: the whole row.
std::string exportRows(const ResultList& results);

// A spreadsheet-ready table: the header "昵称,QQ号,邮箱", then per row that
// holds a '|' character its nickname, account number and e-mail address.
std::string exportCsv(const ResultList& results);

}  // namespace kestrova
