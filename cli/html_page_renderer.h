// Saved HTML pages rendered in the browser engine, without a window: what
// kestrova-render-page does for kestrova-extract.
#pragma once

#include <string>

#include "cli/rendered_page.h"

namespace kestrova::cli {

// The rendered body text of the saved HTML page at `path` (a command-line
// argument: UTF-8 on every system), and its member rows when it is one of
// today's portal member pages; throws PageReadError naming the page and the
// reason when it cannot be rendered.
RenderedPage renderHtmlPage(const std::string& path);

}  // namespace kestrova::cli
