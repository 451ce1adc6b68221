#include "page_text.h"

#include <algorithm>

#include "local_text.h"

namespace kestrova {

std::string pageTextToLocal(std::u16string_view pageText) {
  // Normalised a slice at a time, so a page of many megabytes needs no
  // second full-size UTF-16 copy.
  constexpr std::size_t kSlice = 1 << 15;
  std::string local;
  local.reserve(pageText.size() + pageText.size() / 4);
  LocalTextEncoder encoder;
  std::u16string slice;
  slice.reserve(kSlice * 2);
  for (std::size_t start = 0; start < pageText.size(); start += kSlice) {
    const std::size_t end = std::min(pageText.size(), start + kSlice);
    slice.clear();
    for (std::size_t i = start; i < end; ++i) {
      const char16_t unit = pageText[i];
      if (unit == u'\n' && (i == 0 || pageText[i - 1] != u'\r')) {
        slice.append(u"\r\n");
      } else {
        slice.push_back(unit == u'\u00A0' ? u' ' : unit);
      }
    }
    encoder.append(slice, local, false);
  }
  encoder.append({}, local, true);
  return local;
}

namespace {

std::string_view withoutUtf8Bom(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return bytes;
}

}  // namespace

std::u16string decodePageFile(std::string_view bytes) {
  bytes = withoutUtf8Bom(bytes);
  if (std::optional<std::u16string> text = strictUtf8ToUtf16(bytes)) return std::move(*text);
  return localToUtf16(bytes);
}

std::string pageFileToLocal(std::string_view bytes) {
  bytes = withoutUtf8Bom(bytes);
  std::string local;
  if (appendUtf8AsLocal(bytes, Utf8Text::PageText, local) == 0) return local;
  return pageTextToLocal(localToUtf16(bytes));  // no UTF-8: code page 936
}

}  // namespace kestrova
