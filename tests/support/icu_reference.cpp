/*
 * Converts text between UTF-8, UTF-16 and code page 936 through ICU. Each conversion sizes its
 * buffer for the longest possible result, runs once and cuts the buffer to the length written; a
 * failure status becomes a std::runtime_error. The page functions chain these steps: bytes are
 * decoded to UTF-16, line ends and no-break spaces are normalised there, and the result is
 * encoded. The code page conversions of a thread share one converter.
 */
#include "tests/support/icu_reference.h"

#include <unicode/ustring.h>

#include <stdexcept>

#include "extract/code_page_936/icu_converter.h"

namespace kestrova::testing {
namespace {

// A result that exactly fills its buffer only draws the not-terminated warning, which passes
// because callers cut by the returned length.
void check(UErrorCode status, const char* what) {
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
    throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
  }
}

UConverter* codePage936() {
  // An ICU converter keeps state and must not serve two threads at once, hence one for each
  // thread, opened on its first conversion.
  thread_local code_page_936::IcuConverter converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    code_page_936::IcuConverter opened = code_page_936::openIcuConverter(status);
    check(status, "code page 936 converter");
    return opened;
  }();
  ucnv_reset(converter.get());
  return converter.get();
}

// UTF-8 to UTF-16 with U+FFFD for ill-formed sequences; `substitutions`
// counts them.
std::u16string fromUtf8(std::string_view utf8, int32_t& substitutions) {
  std::u16string out(utf8.size(), u'\0');  // never more units than bytes
  int32_t written = 0;
  substitutions = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, &substitutions, &status);
  check(status, "conversion from UTF-8");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace

std::string icuToLocal(std::u16string_view utf16) {
  // A character takes at most two bytes in this code page; the 8 spare bytes keep the buffer
  // non-empty for empty input.
  std::string out(utf16.size() * 2 + 8, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written = ucnv_fromUChars(codePage936(), out.data(), static_cast<int32_t>(out.size()), utf16.data(),
                                          static_cast<int32_t>(utf16.size()), &status);
  check(status, "conversion to code page 936");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::u16string icuLocalToUtf16(std::string_view local) {
  std::u16string out(local.size() + 1, u'\0');  // one unit per byte at most
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written = ucnv_toUChars(codePage936(), out.data(), static_cast<int32_t>(out.size()), local.data(),
                                        static_cast<int32_t>(local.size()), &status);
  check(status, "conversion from code page 936");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string icuLocalToUtf8(std::string_view local) { return utf16ToUtf8(icuLocalToUtf16(local)); }

std::u16string utf8ToUtf16(std::string_view utf8) {
  int32_t substitutions = 0;
  return fromUtf8(utf8, substitutions);
}

std::optional<std::u16string> strictUtf8ToUtf16(std::string_view utf8) {
  int32_t substitutions = 0;
  std::u16string out = fromUtf8(utf8, substitutions);
  // A U+FFFD that is itself properly encoded in the input is not counted, so such text still
  // passes.
  if (substitutions != 0) return std::nullopt;
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  // A single unit needs up to three bytes; a surrogate pair needs four for its two units.
  std::string out(utf16.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, utf16.data(),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
  check(status, "conversion to UTF-8");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::u16string decodePageFile(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  // The mark is gone for the code page 936 fallback too.
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  if (std::optional<std::u16string> text = strictUtf8ToUtf16(bytes)) return std::move(*text);
  return icuLocalToUtf16(bytes);
}

std::string pageTextToLocal(std::u16string_view pageText) {
  std::u16string normalised;
  for (std::size_t i = 0; i < pageText.size(); ++i) {
    const char16_t unit = pageText[i];
    // Looks back in the source, not the output: in "a\nb\r\nc" only the first LF gains a CR.
    if (unit == u'\n' && (i == 0 || pageText[i - 1] != u'\r')) normalised += u'\r';
    normalised += unit == u'\u00A0' ? u' ' : unit;
  }
  return icuToLocal(normalised);
}

std::string pageFileToLocal(std::string_view bytes) { return pageTextToLocal(decodePageFile(bytes)); }

}  // namespace kestrova::testing
