// Saved HTML pages for kestrova-extract.
#pragma once

#include <string>

#include "cli/rendered_page.h"

namespace kestrova::cli {

// The rendered body text of a saved HTML page, and its member rows when it
// is one of today's portal member pages (needs the browser engine).
RenderedPage renderHtmlFile(const std::string& path);

}  // namespace kestrova::cli
