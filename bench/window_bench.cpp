// The window's figures: the extraction click on a generated member page of
// N members, from click to the count shown, and how long the window's event
// loop went without a turn meanwhile (a 1 ms timer on the window's thread:
// its longest gaps are the longest the window could not paint); the same
// click on the member table page of the stand-in portal, which reads a group
// of N members through the member API, with the time beyond the server's
// own and the longest gap from the read's last reply on (the members join
// the list then); and the resident memory with a million rows in the grid.
//   window_bench extract N     (N members, e.g. 3000 or 200000)
//   window_bench portal N      (N = 3000 or 100000)
//   window_bench memory
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "extract/local_text.h"
#include "tests/support/member_page.h"
#include "tests/support/portal_stand_in.h"
#include "tests/support/process_probe.h"
#include "tests/support/window_driver.h"
#include "ui/commands/command_runner.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/panel_status_bar.h"
#include "ui/result_grid/result_grid_view.h"
#include "ui/result_grid/result_list_model.h"
#include "ui/widgets/object_names.h"

namespace {

// The process's resident memory in KiB now; -1 where the platform does not say.
long long residentKilobytes() {
  return kestrova::testing::residentKib(QCoreApplication::applicationPid()).value_or(-1);
}

// The generated page text as an HTML page: one <div> per line.
QString writeMemberHtml(const QTemporaryDir& dir, std::size_t members) {
  const std::string text = kestrova::testing::generateMemberPage(members * 30);
  std::string html = "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>\n";
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    html += "<div>" + text.substr(start, end - start) + "</div>\n";
  }
  html += "</body></html>\n";
  const QString path = dir.filePath("members.html");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(html.data(), qint64(html.size())) != qint64(html.size())) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  return path;
}

// Ticks every millisecond on the window's thread and keeps the longest
// gaps between ticks, as offsets from its start.
class EventLoopWatch {
 public:
  EventLoopWatch() {
    QObject::connect(&ticks_, &QTimer::timeout, [this] { tick(); });
    ticks_.setTimerType(Qt::PreciseTimer);
    ticks_.start(1);
    clock_.start();
  }

  // "longest gaps: 420 ms at 310 ms, ..." (the three longest)
  std::string longestGaps() {
    tick();
    std::sort(gaps_.begin(), gaps_.end(), std::greater<>());
    std::string text = "longest gaps:";
    for (std::size_t i = 0; i < std::min<std::size_t>(3, gaps_.size()); ++i) {
      text += (i ? ", " : " ") + std::to_string(gaps_[i].first) + " ms at " + std::to_string(gaps_[i].second) + " ms";
    }
    return text;
  }

  // From now on for longestGapSinceMark().
  void mark() { markedAt_ = clock_.elapsed(); }
  // The longest gap that ended after mark(), in ms.
  qint64 longestGapSinceMark() {
    tick();
    qint64 longest = 0;
    for (const auto& [length, start] : gaps_) {
      if (start + length >= markedAt_) longest = std::max(longest, length);
    }
    return longest;
  }

 private:
  void tick() {
    const qint64 now = clock_.elapsed();
    if (now - last_ > 1) gaps_.emplace_back(now - last_, last_);
    last_ = now;
  }

  QTimer ticks_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 markedAt_ = 0;
  std::vector<std::pair<qint64, qint64>> gaps_;  // length, start
};

int benchExtract(std::size_t members) {
  QTemporaryDir dir;
  const QString page = writeMemberHtml(dir, members);
  kestrova::ui::MainWindow window(QUrl::fromLocalFile(page));
  window.show();
  window.signIn();
  QSignalSpy loaded(kestrova::testing::browserView(window)->page(), &QWebEnginePage::loadFinished);
  if (!loaded.wait(600000)) return 1;

  auto* count = window.findChild<kestrova::ui::PanelStatusBar*>(kestrova::ui::names::kStatusBar);
  for (const char* round : {"first", "again"}) {
    QElapsedTimer timer;
    EventLoopWatch watch;
    timer.start();
    window.extractMembers();
    kestrova::testing::waitForCommandEnd(window);
    QApplication::processEvents();  // the grid and the count painted
    const qint64 toCount = timer.elapsed();
    std::printf("%zu-member page, %s click: %lld ms to the count \"%s\"; %s (goal: none over 50 ms)\n",
                members, round,
                static_cast<long long>(toCount), qPrintable(count->panelText(1)), watch.longestGaps().c_str());
  }
  return 0;
}

int benchPortal(std::size_t members) {
  using kestrova::testing::PortalStandIn;
  const std::uint64_t group = members == 3000     ? PortalStandIn::kGroup3000
                              : members == 100000 ? PortalStandIn::kGroup100000
                                                  : 0;
  if (group == 0) return 2;
  PortalStandIn portal;
  portal.setSkeyHttpOnly(false);
  if (!portal.listen()) return 1;
  portal.members(group);  // made before the clock starts
  kestrova::ui::MainWindow window(portal.home());
  window.show();
  window.signIn();
  QWebEnginePage* page = kestrova::testing::browserView(window)->page();
  for (const QUrl& address : {portal.signIn(), portal.tablePage(group)}) {
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->load(address);
    if (!loaded.wait(60000)) return 1;
  }

  const auto serverBefore = portal.replyTime();
  const int requestsBefore = portal.memberRequests();
  EventLoopWatch watch;
  const QString done = QString::number(members);
  // The progress "N/N" comes with the read's last reply.
  QObject::connect(&window.commands(), &kestrova::ui::CommandRunner::progress, &window,
                   [&watch, read = done + '/' + done](const QString& text) {
                     if (text == read) watch.mark();
                   });
  QElapsedTimer timer;
  timer.start();
  auto* count = window.findChild<kestrova::ui::PanelStatusBar*>(kestrova::ui::names::kStatusBar);
  window.extractMembers();
  while (count->panelText(1) != done && timer.elapsed() < 600000) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  const qint64 total = timer.elapsed();
  const qint64 server =
      std::chrono::duration_cast<std::chrono::milliseconds>(portal.replyTime() - serverBefore).count();
  std::printf("%zu members through the member API (%d requests): %lld ms to the count \"%s\", "
              "of which the server's own %lld ms, %lld ms beyond it; %s (goal: none over 50 ms); "
              "from the last reply on: longest gap %lld ms\n",
              members, portal.memberRequests() - requestsBefore, static_cast<long long>(total),
              qPrintable(count->panelText(1)), static_cast<long long>(server),
              static_cast<long long>(total - server), watch.longestGaps().c_str(),
              static_cast<long long>(watch.longestGapSinceMark()));
  return 0;
}

// A member as the scraping finds it: a nickname and a number, local text
// (code page 936); the grid shows it as "nickname|number@qq.com".
std::pair<std::string, std::string> member(int i) {
  static const std::string nickname = kestrova::toLocal(std::string_view("昵称"));
  return {nickname + std::to_string(i), std::to_string(100000 + i)};
}

int benchMemory() {
  const long long before = residentKilobytes();
  kestrova::ui::ResultListModel model;
  kestrova::ui::ResultGridView grid(24);  // the window's grid
  grid.setModel(&model);
  grid.show();
  // The first paint of a row loads the font and its glyphs (some MB): a row
  // with every character the rows use is painted and cleared before the
  // baseline, so that only the rows count.
  kestrova::ResultList firstRow;
  firstRow.appendRecord({kestrova::toLocal(std::string_view("昵称0123456789")), "1023456789"});
  model.append(std::move(firstRow));
  QApplication::processEvents();
  model.clear();
  QApplication::processEvents();
  const long long empty = residentKilobytes();
  constexpr int kRows = 1'000'000;
  std::size_t rowBytes = 0;
  kestrova::ResultList rows;
  for (int i = 0; i < kRows; ++i) {
    const auto [nickname, number] = member(i);
    rowBytes += nickname.size() + std::string_view("|").size() + number.size() + std::string_view("@qq.com").size();
    rows.appendRecord({nickname, number});
  }
  model.append(std::move(rows));
  QApplication::processEvents();
  grid.scrollToBottom();
  QApplication::processEvents();
  const long long full = residentKilobytes();
  std::printf("resident memory: process %lld KB, grid shown %lld KB, with 1,000,000 rows %lld KB "
              "(+%lld KB, %.1f bytes a row; the rows' own text: %.1f bytes a row; goal: at most 32)\n",
              before, empty, full, full - empty, static_cast<double>(full - empty) * 1024.0 / kRows,
              static_cast<double>(rowBytes) / kRows);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() == 3 && args[1] == "extract") return benchExtract(args[2].toULong());
  if (args.size() == 3 && args[1] == "portal") return benchPortal(args[2].toULong());
  if (args.size() == 2 && args[1] == "memory") return benchMemory();
  std::fprintf(stderr, "usage: window_bench extract MEMBERS | window_bench portal 3000|100000 | window_bench memory\n");
  return 2;
}
