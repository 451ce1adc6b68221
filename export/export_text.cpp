#include "export/export_text.h"

#include <algorithm>

#include "extract/local_text.h"

namespace kestrova {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// RFC 4180 quotes a field that holds a comma, a quote or a line break. No
// second byte of a code page 936 character has any of these values, so a byte
// test is exact.
bool needsQuotes(std::string_view field) {
  return std::any_of(field.begin(), field.end(), [](char byte) {
    return byte == ',' || byte == '"' || byte == '\r' || byte == '\n';
  });
}

// Appends a field, quoted with its quotes doubled where it needs it. `prefix`
// goes in front of the field, inside its quotes, and needs none itself.
void appendCsvField(std::string& out, std::string_view prefix, std::string_view field) {
  if (!needsQuotes(field)) {
    out.append(prefix);
    out.append(field);
    return;
  }
  out.push_back('"');
  out.append(prefix);
  for (char byte : field) {
    if (byte == '"') out.push_back('"');
    out.push_back(byte);
  }
  out.push_back('"');
}

// Nicknames are chosen by strangers: one that a spreadsheet would run as a
// formula gets a leading apostrophe, which makes it plain text. One that
// begins with an apostrophe itself gets another, so that dropping the first
// apostrophe of a guarded field always gives the nickname back.
std::string_view formulaGuard(std::string_view nickname) {
  const bool risky =
      !nickname.empty() && std::string_view("=+-@\t\r'").find(nickname.front()) != std::string_view::npos;
  return risky ? "'" : "";
}

void appendCsvLine(std::string& out, std::string_view row) {
  const auto nickname = rowHalf(row, RowHalf::Nickname);
  if (!nickname) return;
  const std::string_view email = *rowHalf(row, RowHalf::Email);
  appendCsvField(out, formulaGuard(*nickname), *nickname);
  out.push_back(',');
  appendCsvField(out, {}, accountNumber(email));
  out.push_back(',');
  appendCsvField(out, {}, email);
  out.append(kLineEnd);
}

void appendHalfLine(std::string& out, std::string_view row, RowHalf half) {
  if (const auto text = rowHalf(row, half)) {
    out.append(*text);
    out.append(kLineEnd);
  }
}

}  // namespace

std::string exportHeader(ExportFormat format) {
  if (format != ExportFormat::Csv) return {};
  return toLocal(std::string_view("昵称,QQ号,邮箱\r\n"));
}

void appendExportLine(std::string& out, std::string_view row, ExportFormat format) {
  switch (format) {
    case ExportFormat::Emails: return appendHalfLine(out, row, RowHalf::Email);
    case ExportFormat::Nicknames: return appendHalfLine(out, row, RowHalf::Nickname);
    case ExportFormat::Rows:
      out.append(row);
      out.append(kLineEnd);
      return;
    case ExportFormat::Csv: return appendCsvLine(out, row);
  }
}

std::string exportText(const ResultList& results, ExportFormat format) {
  std::string out = exportHeader(format);
  std::string row;
  for (std::size_t i = 0; i < results.resultCount(); ++i) {
    results.copyRow(i, row);
    appendExportLine(out, row, format);
  }
  return out;
}

std::string exportHalves(const ResultList& results, RowHalf half) {
  return exportText(results, half == RowHalf::Email ? ExportFormat::Emails : ExportFormat::Nicknames);
}

std::string exportCsv(const ResultList& results) { return exportText(results, ExportFormat::Csv); }

}  // namespace kestrova
