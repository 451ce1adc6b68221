// Scraping throughput over an in-memory page of about 20 MB of member lines,
// beside a plain memchr line split over the same buffer in the same run, so
// the ratio can be read on a noisy machine. Two figures: the page as a saved
// UTF-8 file (what kestrova-extract reads), and the same page as the
// browser's UTF-16 text into a result list (what the window does). Then the
// whole-page UTF-8 check with AVX2 beside the byte-by-byte one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "extract/member_scraper.h"
#include "extract/result_list.h"
#include "extract/utf8_check.h"
#include "tests/support/member_page.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double bestSeconds(int rounds, F&& f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

std::size_t memchrLineSplit(const std::string& text) {
  std::size_t lines = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    ++lines;
    if (lf == nullptr) break;
    p = static_cast<const char*>(lf) + 1;
  }
  return lines;
}

// The page's UTF-16, as the engine hands it over (the page is valid UTF-8).
std::u16string utf16Of(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (cp > 0xFFFF) {
      out.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 20;
  const std::string page = kestrova::testing::generateMemberPage(megabytes << 20);
  const double mb = static_cast<double>(page.size()) / (1 << 20);

  std::size_t lines = 0;
  const double split = bestSeconds(7, [&] { lines = memchrLineSplit(page); });

  std::size_t rows = 0;
  const double scrape = bestSeconds(7, [&] {
    rows = 0;
    kestrova::scrapePageFile(page, [&rows](const kestrova::MemberRecord&) { ++rows; });
  });

  // The whole-page UTF-8 check each way the processor can run it.
  bool valid = false;
  const double scalarCheck = bestSeconds(7, [&] { valid = kestrova::utf8::isValidScalar(page); });
  const bool avx2 = kestrova::utf8::avx2CheckUsable();
  const double avx2Check = avx2 ? bestSeconds(7, [&] { valid = kestrova::utf8::isValidAvx2(page) && valid; }) : 0;

  const std::u16string pageText = utf16Of(page);
  std::size_t listed = 0;
  const double window = bestSeconds(7, [&] {
    kestrova::ResultList results;
    kestrova::scrapeMembers(pageText, results);
    listed = results.resultCount();
  });

  std::printf("page: %.1f MB UTF-8, %zu lines, %zu rows (%zu listed from UTF-16)\n", mb, lines, rows, listed);
  std::printf("memchr line split:         %8.2f ms  %8.0f MB/s\n", split * 1e3, mb / split);
  std::printf("scrape the saved page:     %8.2f ms  %8.0f MB/s\n", scrape * 1e3, mb / scrape);
  std::printf("scrape the browser's text: %8.2f ms  (into a result list)\n", window * 1e3);
  std::printf("scrape / split throughput: %.2f (goal: at least 0.25)\n", split / scrape);
  if (avx2) {
    std::printf("UTF-8 check: AVX2 %.2f ms, byte by byte %.2f ms (%s)\n", avx2Check * 1e3, scalarCheck * 1e3,
                valid ? "valid" : "NOT VALID");
  } else {
    std::printf("UTF-8 check: byte by byte %.2f ms (no AVX2 here)\n", scalarCheck * 1e3);
  }
  return 0;
}
