// Saved HTML pages rendered in the browser engine, without a window: what
// kestrova-render-page does for kestrova-extract.
#pragma once

#include <string>

namespace kestrova::cli {

// The rendered body text of the saved HTML page at `path` (a command-line
// argument: UTF-8 on every system); throws
// PageReadError naming the page and the reason when it cannot be rendered.
std::u16string renderHtmlPage(const std::string& path);

}  // namespace kestrova::cli
