// Built without the browser engine: saved HTML pages cannot be rendered.
#include "page_input.h"

namespace kestrova::cli {

std::u16string renderedTextOfHtmlFile(const std::string& path) {
  throw PageReadError("cannot read '" + path +
                      "': this build has no browser engine to render HTML pages; give the page's text");
}

}  // namespace kestrova::cli
