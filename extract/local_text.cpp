#include "local_text.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace kestrova {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread: ICU converters keep state and are not shareable.
// "windows-936-2000" is the unambiguous name of Windows' code page 936.
// The thread's converter as it stands, mid-stream state included.
UConverter* codePage936Current() {
  thread_local ConverterPtr converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr opened(ucnv_open("windows-936-2000", &status));
    if (U_FAILURE(status)) throw std::runtime_error("code page 936 converter unavailable");
    ucnv_setSubstChars(opened.get(), "?", 1, &status);
    return opened;
  }();
  return converter.get();
}

// The thread's converter, reset for a new text.
UConverter* codePage936() {
  UConverter* converter = codePage936Current();
  ucnv_reset(converter);
  return converter;
}

void check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

}  // namespace

LocalTextEncoder::LocalTextEncoder() { codePage936(); }

void LocalTextEncoder::append(std::u16string_view piece, std::string& out, bool last) {
  UConverter* converter = codePage936Current();
  const UChar* source = piece.data();
  const UChar* const sourceEnd = source + piece.size();
  for (;;) {
    // Two bytes per unit always suffice, plus room for a pair held back before.
    const std::size_t used = out.size();
    out.resize(used + static_cast<std::size_t>(sourceEnd - source) * 2 + 8);
    char* target = out.data() + used;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, out.data() + out.size(), &source, sourceEnd, nullptr, last,
                     &status);
    out.resize(static_cast<std::size_t>(target - out.data()));
    if (status != U_BUFFER_OVERFLOW_ERROR) {
      check(status, "conversion to code page 936");
      return;
    }
  }
}

std::string toLocal(std::u16string_view utf16) {
  std::string out;
  LocalTextEncoder().append(utf16, out, true);
  return out;
}

std::string toLocal(std::string_view utf8) { return toLocal(utf8ToUtf16(utf8)); }

std::u16string localToUtf16(std::string_view local) {
  std::u16string out;
  if (local.empty()) return out;
  UConverter* converter = codePage936();
  out.resize(local.size());  // one unit per character at most
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written =
      ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), local.data(),
                    static_cast<int32_t>(local.size()), &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  check(status, "conversion from code page 936");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string localToUtf8(std::string_view local) {
  const std::u16string utf16 = localToUtf16(local);
  std::string out(utf16.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, utf16.data(),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  check(status, "conversion to UTF-8");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');  // never more units than bytes
  if (utf8.empty()) return out;
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  check(status, "conversion from UTF-8");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::optional<std::u16string> strictUtf8ToUtf16(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');  // never more units than bytes
  if (utf8.empty()) return out;
  int32_t written = 0;
  int32_t substitutions = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, &substitutions, &status);
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  check(status, "conversion from UTF-8");
  if (substitutions != 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::size_t charCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) ++count;
  return count;
}

std::size_t findChar(std::string_view text, char ch) {
  for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) {
    if (text[pos] == ch) return pos;
  }
  return std::string_view::npos;
}

std::string_view trim(std::string_view text) {
  auto isBlank = [](char byte) { return static_cast<unsigned char>(byte) <= 32; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

namespace {

template <class View>
std::size_t positionOfImpl(View needle, View text) {
  if (needle.empty() || text.empty()) return 0;
  const std::size_t found = text.find(needle);
  return found == View::npos ? 0 : found + 1;
}

template <class View>
View copyImpl(View text, long long start, long long count) {
  if (start < 1) start = 1;
  const auto size = static_cast<long long>(text.size());
  if (count <= 0 || start > size) return {};
  const long long available = size - (start - 1);
  return text.substr(static_cast<std::size_t>(start - 1),
                     static_cast<std::size_t>(std::min(count, available)));
}

}  // namespace

std::size_t positionOf(std::string_view needle, std::string_view text) {
  return positionOfImpl(needle, text);
}
std::size_t positionOf(std::u16string_view needle, std::u16string_view text) {
  return positionOfImpl(needle, text);
}
std::string_view copy(std::string_view text, long long start, long long count) {
  return copyImpl(text, start, count);
}
std::u16string_view copy(std::u16string_view text, long long start, long long count) {
  return copyImpl(text, start, count);
}

}  // namespace kestrova
