// Export-all of one list as a workbook beside its CSV file, in the same run,
// so the ratio can be read on a noisy machine: seconds, rows per second and
// the peak of resident memory each export adds to the list's own (Linux).
// Both go through the export file writer, as the window writes them.
//   export_throughput [ROWS] [FOLDER]     (200000 rows, the temporary folder)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "export/export_file.h"
#include "export/export_text.h"
#include "export/workbook/member_workbook.h"
#include "extract/local_text.h"
#include "extract/result_list.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in KiB (VmRSS, VmHWM); -1 where there is none.
long statusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Starts the peak of resident memory anew (Linux: VmHWM).
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A list like the portal's: Chinese and Latin nicknames, numbers of 6 to 10
// digits.
kestrova::ResultList memberList(std::size_t rows) {
  static constexpr std::array<std::string_view, 6> kNames{"林小雨", "TomLee", "阿杰", "王五的小号", "億萬", "Alice"};
  std::array<std::string, kNames.size()> names;
  std::transform(kNames.begin(), kNames.end(), names.begin(), [](std::string_view name) { return kestrova::toLocal(name); });
  kestrova::ResultList list;
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string number = std::to_string(100000 + (i * 7919) % 4000000000u);
    list.appendRecord({names[i % names.size()] + std::to_string(i % 1000), number});
  }
  return list;
}

struct Figures {
  double seconds = 1e9;  // the best round
  long peakKib = -1;     // above the resident memory before it
  std::uintmax_t bytes = 0;
};

Figures measure(int rounds, const fs::path& file, const std::function<void()>& exportList) {
  Figures figures;
  for (int round = 0; round < rounds; ++round) {
    const long before = statusKib("VmRSS");
    resetPeak();
    const auto start = Clock::now();
    exportList();
    figures.seconds = std::min(figures.seconds, std::chrono::duration<double>(Clock::now() - start).count());
    const long peak = statusKib("VmHWM");
    if (before >= 0 && peak >= 0) figures.peakKib = std::max(figures.peakKib, peak - before);
  }
  figures.bytes = fs::file_size(file);
  fs::remove(file);
  return figures;
}

void print(const char* name, std::size_t rows, const Figures& figures) {
  std::printf("%-9s %8.3f s  %10.0f rows/s  %8.1f MB file  peak +%.1f MB\n", name, figures.seconds,
              static_cast<double>(rows) / figures.seconds, static_cast<double>(figures.bytes) / 1e6,
              static_cast<double>(figures.peakKib) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t rows = argc > 1 ? std::stoul(argv[1]) : 200000;
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  if (!kestrova::kMemberWorkbooksAvailable) {
    std::printf("This build writes no workbooks.\n");
    return 1;
  }
  const kestrova::ResultList list = memberList(rows);
  const int rounds = rows <= 200000 ? 3 : 1;
  std::printf("%zu rows, list resident: %.1f MB, files in %s\n", rows,
              static_cast<double>(statusKib("VmRSS")) / 1024, folder.c_str());

  const fs::path csv = folder / "kestrova-bench.csv";
  const kestrova::MemberText text("qq.com");
  const Figures csvFigures = measure(
      rounds, csv, [&] { kestrova::writeExportFile(csv, kestrova::exportText(list, kestrova::ExportFormat::Csv, text)); });
  const fs::path workbook = folder / "kestrova-bench.xlsx";
  const Figures workbookFigures = measure(rounds, workbook, [&] {
    kestrova::writeExportFile(workbook, [&](const fs::path& file) { kestrova::writeMemberWorkbook(file, list, text); });
  });

  print("CSV", rows, csvFigures);
  print("workbook", rows, workbookFigures);
  std::printf("workbook / CSV time: %.1f\n", workbookFigures.seconds / csvFigures.seconds);
  return 0;
}
