// How many dialogs a page's script gets: a run in quick succession ends
// after a few, and one origin gets a few a minute, whatever loads and pauses
// come between.
#include <gtest/gtest.h>

#include <string>

#include "ui/browser/plugin/dialog_allowance.h"

namespace {

using kestrova::ui::DialogAllowance;
using std::chrono::milliseconds;

// A page that asks for a dialog every `gap` after the last one's close, each
// answered at once, for `duration`; a new document before every
// `dialogsPerDocument` asks (0: never). Gives the dialogs shown.
int dialogsShown(DialogAllowance& allowance, const std::string& origin, milliseconds gap, milliseconds duration,
                 int dialogsPerDocument = 0, milliseconds start = milliseconds(0)) {
  int shown = 0;
  int asked = 0;
  for (milliseconds now = start; now < start + duration; now += gap, ++asked) {
    if (dialogsPerDocument > 0 && asked % dialogsPerDocument == 0) allowance.newDocument();
    if (allowance.allows(origin, now)) {
      ++shown;
      allowance.closed(now);
    }
  }
  return shown;
}

struct AllowanceCase {
  const char* name;
  milliseconds gap;
  int dialogsPerDocument;
  int shown;  // in 20 seconds
};

TEST(DialogAllowance, OnePageGetsAFewDialogsHoweverItAsks) {
  const AllowanceCase cases[] = {
      {"in quick succession", milliseconds(10), 0, DialogAllowance::kInQuickSuccession},
      {"just over a second apart", milliseconds(1100), 0, static_cast<int>(DialogAllowance::kPerOrigin)},
      {"three quick ones per load, reloading", milliseconds(10), 3, static_cast<int>(DialogAllowance::kPerOrigin)},
      {"ten seconds apart", milliseconds(10000), 0, 2},
  };
  for (const AllowanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogAllowance allowance;
    EXPECT_EQ(dialogsShown(allowance, "https://a.example", c.gap, milliseconds(20000), c.dialogsPerDocument), c.shown);
  }
}

TEST(DialogAllowance, OriginGetsDialogsAgainAMinuteLaterAndOthersHaveTheirOwn) {
  DialogAllowance allowance;
  const milliseconds gap(1100);
  EXPECT_EQ(dialogsShown(allowance, "https://a.example", gap, milliseconds(20000)), 5);
  EXPECT_EQ(dialogsShown(allowance, "https://b.example", gap, milliseconds(20000), 0, milliseconds(20000)), 5);
  EXPECT_FALSE(allowance.allows("https://a.example", milliseconds(59000)));
  EXPECT_TRUE(allowance.allows("https://a.example", DialogAllowance::kOriginWindow + milliseconds(10)));
}

}  // namespace
