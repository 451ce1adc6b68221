// What kestrova-render-page gives kestrova-extract for a saved HTML page: the
// body's rendered text and, when the page is one of today's portal member
// pages, what its reader found there. It goes over the helper's standard
// output as UTF-16 units in this machine's byte order, each field its length
// (two units, high half first) followed by its units: the text; the member
// page's shape name, empty when the page is none; then, for a member page, its
// group, its announced member count (decimal, empty when it shows none), the
// number of its rows (decimal) and each row's nickname and number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "extract/portal/portal_member_page.h"

namespace kestrova::cli {

struct RenderedPage {
  std::u16string text;
  std::optional<PortalMemberPage> memberPage;
};

std::u16string encodeRenderedPage(const RenderedPage& page);

// Nothing when `units` is not what encodeRenderedPage makes.
std::optional<RenderedPage> decodeRenderedPage(std::u16string_view units);

}  // namespace kestrova::cli
