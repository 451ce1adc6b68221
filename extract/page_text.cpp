#include "page_text.h"

#include "local_text.h"

namespace kestrova {

std::string pageTextToLocal(std::u16string_view pageText) {
  std::u16string text;
  text.reserve(pageText.size() + pageText.size() / 16);
  for (std::size_t i = 0; i < pageText.size(); ++i) {
    const char16_t unit = pageText[i];
    if (unit == u'\n' && (i == 0 || pageText[i - 1] != u'\r')) {
      text.append(u"\r\n");
    } else if (unit == u'\u00A0') {
      text.push_back(u' ');
    } else {
      text.push_back(unit);
    }
  }
  return toLocal(text);
}

std::u16string decodePageFile(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  return isValidUtf8(bytes) ? utf8ToUtf16(bytes) : localToUtf16(bytes);
}

}  // namespace kestrova
