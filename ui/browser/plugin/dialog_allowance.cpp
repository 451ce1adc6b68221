/*
 * Checks the run of quick dialogs first and the origin's count second, so a dialog refused for its
 * origin still counts in the run.
 */
#include "ui/browser/plugin/dialog_allowance.h"

namespace kestrova::ui {

bool DialogAllowance::allows(const std::string& origin, Milliseconds now) {
  if (refused_) return false;
  const bool quick = lastClosed_ && now - *lastClosed_ < kQuickSuccession;
  inQuickSuccession_ = quick ? inQuickSuccession_ + 1 : 1;
  // The fourth dialog of a run sets this, and it stays set until newDocument().
  refused_ = inQuickSuccession_ > kInQuickSuccession;
  if (refused_) return false;

  std::deque<Milliseconds>& opened = openedByOrigin_[origin];
  while (!opened.empty() && now - opened.front() >= kOriginWindow) opened.pop_front();
  if (opened.size() >= kPerOrigin) return false;
  opened.push_back(now);
  return true;
}

void DialogAllowance::newDocument() {
  lastClosed_.reset();
  inQuickSuccession_ = 0;
  refused_ = false;
}

}  // namespace kestrova::ui
