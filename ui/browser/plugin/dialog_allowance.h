// When a page's script may bring one more dialog (alert, confirm, prompt).
// Two bounds, as browsers keep pages from holding the user in dialogs:
// - a run of dialogs in quick succession (each opened within a second of
//   the last one's close) ends after a few, until the page's next document;
// - one origin brings a few dialogs within a minute at most, whatever
//   documents, reloads or pauses come between.
// A dialog refused is answered as cancelled. Times are given by the caller,
// as milliseconds of one steady clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace kestrova::ui {

class DialogAllowance {
 public:
  using Milliseconds = std::chrono::milliseconds;

  static constexpr int kInQuickSuccession = 3;
  static constexpr Milliseconds kQuickSuccession{1000};
  static constexpr std::size_t kPerOrigin = 5;
  static constexpr Milliseconds kOriginWindow{60000};

  // Whether a dialog of `origin` may open at `now`; counts it when it may.
  bool allows(const std::string& origin, Milliseconds now);
  // The dialog that opened last was closed at `now`.
  void closed(Milliseconds now) { lastClosed_ = now; }
  // A new document of the page: the quick succession starts anew.
  void newDocument();

 private:
  std::optional<Milliseconds> lastClosed_;
  int inQuickSuccession_ = 0;
  bool refused_ = false;
  std::map<std::string, std::deque<Milliseconds>> openedByOrigin_;
};

}  // namespace kestrova::ui
