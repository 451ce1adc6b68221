/*
 * Writes the expected rows to a JSON file beside the workbook, runs the Python checker on both
 * through the shell, and turns its exit status and output into the answer. Exit status 0 gives an
 * empty string whatever was printed. The temporary files are removed before the result is judged,
 * so a failed check leaves none behind either.
 */
#include "tests/support/workbook_check.h"

#include <cstdio>
#include <fstream>

#include <sys/wait.h>

namespace kestrova::testing {
namespace {

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Closes the quotes around each apostrophe: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string workbookProblems(const std::filesystem::path& saved, const std::vector<WorkbookRow>& rows) {
  // The reader goes by the name's extension: a workbook saved under another
  // name is read from a copy.
  std::filesystem::path workbook = saved;
  if (saved.extension() != ".xlsx") {
    workbook += ".xlsx";
    std::filesystem::copy_file(saved, workbook);
  }
  const std::filesystem::path expected = workbook.string() + ".expected.json";
  {
    // The enclosing block closes the stream, so the JSON is written out before the checker opens
    // it.
    std::ofstream out(expected, std::ios::binary);
    out << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      out << (i ? ",\n[" : "\n[") << jsonString(rows[i][0]) << ", " << jsonString(rows[i][1]) << ", "
          << jsonString(rows[i][2]) << "]";
    }
    out << "]\n";
  }
  const std::string command = quoted(KESTROVA_PYTHON3) + " " + quoted(KESTROVA_WORKBOOK_CHECK) + " " +
                              quoted(workbook.string()) + " " + quoted(expected.string()) + " 2>&1";
  std::string report;
  int status = -1;
  if (FILE* reader = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, reader)) > 0;) report.append(chunk, got);
    status = ::pclose(reader);
  }
  std::filesystem::remove(expected);
  if (workbook != saved) std::filesystem::remove(workbook);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return report.empty() ? "the reader did not run: " + command : report;
}

}  // namespace kestrova::testing
