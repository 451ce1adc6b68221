/*
 * Judges by its name alone whether a page counts as HTML, and words that name for messages; no
 * file is opened here.
 */
#include "cli/page_input.h"

#include <algorithm>
#include <cctype>

namespace kestrova::cli {

bool isHtmlPage(const std::string& page) {
  const auto dot = page.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = page.substr(dot + 1);
  // Lowercased, so "PAGE.HTM" counts too.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "html" || extension == "htm";
}

std::string describePage(const std::string& page) { return page == "-" ? "standard input" : "'" + page + "'"; }

}  // namespace kestrova::cli
