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

// Whether the page is a saved HTML page (.html or .htm), which the browser
// engine renders.
bool isHtmlPage(const std::string& page);

// How a page is named in messages.
std::string describePage(const std::string& page);

}  // namespace kestrova::cli
