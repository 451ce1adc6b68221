// Saved HTML pages for kestrova-extract: rendered by its private helper
// program kestrova-render-page (found relative to kestrova-extract's own
// folder), so that the browser engine is loaded only for them, never for
// text pages. A build without the engine has no helper.
#include "cli/html_page.h"

#include <cstring>

#include "cli/helper_process.h"
#include "cli/page_input.h"
#include "platform/program_directory.h"

namespace kestrova::cli {

RenderedPage renderHtmlFile(const std::string& path) {
  const std::string prefix = "cannot read '" + path + "': ";
  const std::filesystem::path helper = (programDirectory() / KESTROVA_RENDER_PAGE_HELPER).lexically_normal();
  std::error_code unknown;
  if (!std::filesystem::exists(helper, unknown)) {
    throw PageReadError(prefix + "this build has no browser engine to render HTML pages; give the page's text");
  }
  const HelperResult rendered = runHelper(helper, {path});
  if (rendered.exitStatus == 1 && !rendered.output.empty()) throw PageReadError(rendered.output);
  if (rendered.exitStatus != 0 || rendered.output.size() % sizeof(char16_t) != 0) {
    throw PageReadError(prefix + "the page renderer " + helper.filename().string() + " failed");
  }
  std::u16string units(rendered.output.size() / sizeof(char16_t), u'\0');
  std::memcpy(units.data(), rendered.output.data(), rendered.output.size());
  std::optional<RenderedPage> page = decodeRenderedPage(units);
  if (!page) throw PageReadError(prefix + "the page renderer " + helper.filename().string() + " failed");
  return std::move(*page);
}

}  // namespace kestrova::cli
