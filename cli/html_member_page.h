// The member page reading of a saved HTML page that kestrova-render-page has
// loaded: today's portal member pages, read by the window's own readers.
#pragma once

#include <optional>

#include "extract/portal/portal_member_page.h"

class QWebEnginePage;

namespace kestrova::cli {

// Waits for what the page's reader finds and puts it in `reading` (nothing
// when the page is none of today's member pages); false when the engine
// gave no answer in time.
bool readLoadedMemberPage(QWebEnginePage& page, std::optional<PortalMemberPage>& reading);

}  // namespace kestrova::cli
