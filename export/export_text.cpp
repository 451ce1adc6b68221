#include "export_text.h"

#include <algorithm>
#include <string_view>

#include "local_text.h"
#include "member_scraper.h"

namespace kestrova {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The bytes of all rows together, to size the output once.
std::size_t rowBytes(const ResultList& results) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < results.resultCount(); ++i) total += results.rowAt(i).size();
  return total;
}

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
// formula gets a leading apostrophe, which makes it plain text.
std::string_view formulaGuard(std::string_view nickname) {
  const bool risky =
      !nickname.empty() && std::string_view("=+-@\t\r").find(nickname.front()) != std::string_view::npos;
  return risky ? "'" : "";
}

// The account number: the e-mail address without "@" and the mail domain.
std::string_view accountNumber(std::string_view email) {
  static const std::string suffix = "@" + defaultMailDomain();
  if (email.ends_with(suffix)) email.remove_suffix(suffix.size());
  return email;
}

}  // namespace

std::string exportHalves(const ResultList& results, RowHalf half) {
  std::string out;
  out.reserve(rowBytes(results) + results.resultCount() * kLineEnd.size());
  for (std::size_t i = 0; i < results.resultCount(); ++i) {
    if (const auto text = rowHalf(results.rowAt(i), half)) {
      out.append(*text);
      out.append(kLineEnd);
    }
  }
  return out;
}

std::string exportRows(const ResultList& results) {
  std::string out;
  out.reserve(rowBytes(results) + results.resultCount() * kLineEnd.size());
  for (std::size_t i = 0; i < results.resultCount(); ++i) {
    out.append(results.rowAt(i));
    out.append(kLineEnd);
  }
  return out;
}

std::string exportCsv(const ResultList& results) {
  static const std::string header = toLocal(std::string_view("昵称,QQ号,邮箱"));
  std::string out;
  // Each row's bytes, its account number (shorter than the row) and a few
  // separators; quoting rarely adds more.
  out.reserve(header.size() + 2 * rowBytes(results) + results.resultCount() * 8);
  out.append(header);
  out.append(kLineEnd);
  for (std::size_t i = 0; i < results.resultCount(); ++i) {
    const std::string_view row = results.rowAt(i);
    const auto nickname = rowHalf(row, RowHalf::Nickname);
    if (!nickname) continue;
    const std::string_view email = *rowHalf(row, RowHalf::Email);
    appendCsvField(out, formulaGuard(*nickname), *nickname);
    out.push_back(',');
    appendCsvField(out, {}, accountNumber(email));
    out.push_back(',');
    appendCsvField(out, {}, email);
    out.append(kLineEnd);
  }
  return out;
}

}  // namespace kestrova
