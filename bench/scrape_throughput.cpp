// Scraping throughput over an in-memory page of at least 20 MB of member
// lines, beside a plain memchr line split over the same buffer in the same
// run, so the ratio can be read on a noisy machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "member_page.h"
#include "member_scraper.h"
#include "page_text.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 20;
  // The page is generated as UTF-8, where a Chinese character takes three
  // bytes against two of local text: it grows until its local text, what the
  // scraping reads, has the size asked for.
  std::string local;
  for (std::size_t utf8Bytes = megabytes << 20; local.size() < megabytes << 20; utf8Bytes += utf8Bytes / 8) {
    local = kestrova::pageFileToLocal(kestrova::bench::generateMemberPage(utf8Bytes));
  }
  const double mb = static_cast<double>(local.size()) / (1 << 20);

  std::size_t lines = 0;
  const double split = bestSeconds(7, [&] { lines = memchrLineSplit(local); });

  // The scraping only reads memo1: the page is loaded once, and every round
  // is a scan into a new result list, as the first extraction of a page is.
  kestrova::MemberScraper scraper;
  scraper.memo1().setText(local);
  std::size_t rows = 0;
  const double scrape = bestSeconds(7, [&] {
    kestrova::ResultList results;
    scraper.memo2().clear();
    scraper.scrapeMemberList(results);
    rows = results.resultCount();
  });

  std::printf("page: %.1f MB, %zu lines, %zu rows\n", mb, lines, rows);
  std::printf("memchr line split: %8.2f ms  %8.0f MB/s\n", split * 1e3, mb / split);
  std::printf("scrape:            %8.2f ms  %8.0f MB/s\n", scrape * 1e3, mb / scrape);
  std::printf("scrape / split throughput: %.2f (goal: at least 0.25)\n", split / scrape);
  return 0;
}
