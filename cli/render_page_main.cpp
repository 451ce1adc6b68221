// kestrova-render-page PAGE: renders a saved HTML page in the browser engine
// and writes the body's text, with the member rows of today's portal member
// pages, to standard output (cli/rendered_page.h). kestrova-extract runs it
// for .html pages, so that only those pay for loading the engine. When the
// page cannot be rendered, the reason goes to standard output instead, with
// exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/html_page_renderer.h"
#include "cli/page_input.h"
#include "cli/program_arguments.h"
#include "platform/binary_streams.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = kestrova::cli::programArguments(argc, argv);
  if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: kestrova-render-page PAGE.html\n");
    return 2;
  }
  kestrova::useBinaryMode(stdout);
  try {
    const std::u16string text = kestrova::cli::encodeRenderedPage(kestrova::cli::renderHtmlPage(arguments[0]));
    const bool written = std::fwrite(text.data(), sizeof(char16_t), text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const kestrova::cli::PageReadError& error) {
    std::fputs(error.what(), stdout);
    return 1;
  }
}
