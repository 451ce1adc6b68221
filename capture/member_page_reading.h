// What the reading of today's portal member page found (member_page_reader.h).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "extract/portal/portal_member_page.h"

namespace kestrova {

// How long the window waits for the page to answer its reader.
inline constexpr std::chrono::seconds kMemberPageReadTimeout{15};

struct MemberPageReading {
  // False when the page gave no answer in time (its script is stuck, its
  // renderer gone).
  bool answered = false;
  // The page's member rows as loaded; nothing when the page shows none of
  // today's member pages.
  std::optional<PortalMemberPage> page;
  // The address of the page read, as the browser shows it.
  std::u16string address;
};

}  // namespace kestrova
