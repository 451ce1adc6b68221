#include "page_text.h"

#include "local_text.h"

namespace kestrova {

std::string pageTextToLocal(std::u16string_view pageText) {
  std::string local;
  appendUtf16AsLocal(pageText, TextKind::PageText, local);
  return local;
}

std::string pageFileToLocal(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  std::string local;
  if (appendUtf8AsLocal(bytes, TextKind::PageText, local) == 0) return local;
  return pageTextToLocal(localToUtf16(bytes));  // no UTF-8: code page 936
}

}  // namespace kestrova
