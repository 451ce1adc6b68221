// Saved HTML pages for kestrova-extract.
#pragma once

#include <string>

namespace kestrova::cli {

// The rendered body text of a saved HTML page (needs the browser engine).
std::u16string renderedTextOfHtmlFile(const std::string& path);

}  // namespace kestrova::cli
