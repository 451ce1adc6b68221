// Reading the page that kestrova-extract works on.
#pragma once

#include <stdexcept>
#include <string>

namespace kestrova::cli {

// A page that cannot be read; what() names the file and the reason.
class PageReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The page's rendered text as the scraping reads it (local text, CR LF line
// ends): from a text file as it stands (UTF-8 or code page 936), or, for
// .html/.htm, from the body text the browser engine renders. "-" reads
// standard input.
std::string readPageAsLocalText(const std::string& page);

// The rendered body text of a saved HTML page (needs the browser engine).
std::u16string renderedTextOfHtmlFile(const std::string& path);

}  // namespace kestrova::cli
