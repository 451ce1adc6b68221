#include "local_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "byte_words.h"

namespace kestrova {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Every character the code page cannot hold becomes the substitution '?'.
// ICU's own substitute callback silently drops the default-ignorable ones
// (U+00AD, U+200D, U+FEFF, ...); a member's nickname must not lose them
// unseen, so this one writes '?' for those too.
void substituteEveryUnmappable(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                               UChar32, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteSub(args, 0, status);
}

// One converter per thread: ICU converters keep state and are not shareable.
// "windows-936-2000" is the unambiguous name of Windows' code page 936.
// The thread's converter as it stands, mid-stream state included.
UConverter* codePage936Current() {
  thread_local ConverterPtr converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr opened(ucnv_open("windows-936-2000", &status));
    if (U_FAILURE(status)) throw std::runtime_error("code page 936 converter unavailable");
    ucnv_setSubstChars(opened.get(), "?", 1, &status);
    ucnv_setFromUCallBack(opened.get(), substituteEveryUnmappable, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) throw std::runtime_error("code page 936 converter unavailable");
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

namespace {

// The code page 936 bytes of every BMP code point, one entry each: a single
// byte b as b, a double-byte character as (lead << 8) | trail. A lead byte
// lies between 0x81 and 0xFE, so the two forms never meet.
using Bmp936Table = std::array<std::uint16_t, 0x10000>;

// Taken once from ICU's converter, so that it is that mapping exactly, '?'
// included: every BMP code point but the surrogates in one call, the output
// split by the source offset ICU reports for each byte. The code page is
// stateless: a character's bytes never depend on its neighbours.
Bmp936Table buildBmp936Table() {
  std::u16string all;
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (!U_IS_SURROGATE(cp)) all.push_back(static_cast<char16_t>(cp));
  }
  std::string bytes(all.size() * 4, '\0');
  std::vector<std::int32_t> offsets(bytes.size());
  UConverter* converter = codePage936();
  char* target = bytes.data();
  const UChar* source = all.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, source + all.size(),
                   offsets.data(), true, &status);
  check(status, "code page 936 table");

  Bmp936Table table;
  table.fill('?');  // surrogates: never looked up, UTF-8 cannot encode them
  std::vector<int> lengths(all.size(), 0);
  for (std::size_t k = 0; k < static_cast<std::size_t>(target - bytes.data()); ++k) {
    const auto unit = static_cast<std::size_t>(offsets[k]);
    if (unit >= all.size()) throw std::runtime_error("code page 936 table: bad offset");
    const auto byte = static_cast<unsigned char>(bytes[k]);
    std::uint16_t& entry = table[all[unit]];
    entry = static_cast<std::uint16_t>(lengths[unit]++ == 0 ? byte : (entry << 8) | byte);
  }
  for (std::size_t unit = 0; unit < all.size(); ++unit) {
    std::uint16_t& entry = table[all[unit]];
    const bool pair = lengths[unit] == 2 && entry >= 0x8100 && entry < 0xFF00;
    if (lengths[unit] != 1 && !pair) throw std::runtime_error("code page 936 table: unexpected mapping");
  }
  return table;
}

const Bmp936Table& bmp936Table() {
  static const Bmp936Table table = buildBmp936Table();
  return table;
}

char* putLocal(std::uint16_t entry, char* to) {
  if (entry > 0xFF) *to++ = static_cast<char>(entry >> 8);
  *to++ = static_cast<char>(entry & 0xFF);
  return to;
}

// Beyond the BMP ICU itself is asked: such characters are rare in a page and
// the code page holds none of them. At most 4 bytes, as many as UTF-8 took.
char* putSupplementary(char32_t cp, char* to) {
  const char16_t pair[2] = {static_cast<char16_t>(U16_LEAD(cp)), static_cast<char16_t>(U16_TRAIL(cp))};
  const std::string local = toLocal(std::u16string_view(pair, 2));
  if (local.size() > 4) throw std::runtime_error("code page 936: unexpected mapping");
  return std::copy(local.begin(), local.end(), to);
}

// How many of the 8 bytes from `s` are, from the first on, ASCII and, for
// page text, no LF: those are copied as they stand.
template <bool kPageText>
std::size_t plainBytes(const std::uint8_t* s) {
  if constexpr (words::kUsable) {
    const std::uint64_t word = words::load(s);
    std::uint64_t marked = words::marksOfNonAscii(word);
    if constexpr (kPageText) marked |= words::marksOf(word, '\n');
    return marked == 0 ? 8 : words::firstMarked(marked);
  } else {
    std::size_t n = 0;
    while (n < 8 && s[n] < 0x80 && !(kPageText && s[n] == '\n')) ++n;
    return n;
  }
}

// The code point of a well-formed three-byte sequence at `s` (Chinese text is
// mostly these), or -1 for anything else, which ICU's step then decodes.
// Well-formed: two trail bytes, no overlong form, no surrogate.
UChar32 threeByteCharacter(const std::uint8_t* s, std::size_t available) {
  if (available < 3 || (s[0] & 0xF0) != 0xE0 || (s[1] & 0xC0) != 0x80 || (s[2] & 0xC0) != 0x80) return -1;
  const UChar32 cp = ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
  return cp >= 0x800 && !U_IS_SURROGATE(cp) ? cp : -1;
}

template <bool kPageText>
std::size_t appendUtf8(std::string_view utf8, std::string& out) {
  const auto* const s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::size_t size = utf8.size();
  // The table is built on the first character beyond ASCII, so that ASCII
  // texts (the mail domain at start-up, say) never pay for it.
  const Bmp936Table* table = nullptr;
  auto bmpBytes = [&table](UChar32 cp) {
    if (table == nullptr) table = &bmp936Table();
    return (*table)[static_cast<std::size_t>(cp)];
  };
  std::size_t illFormed = 0;
  out.reserve(out.size() + size + size / 8);

  // A block at a time, the output sized for the most a block can become (a
  // byte gives two at most: LF becomes CR LF) and cut back after it, so that
  // no large part of the output is zero-filled before it is written.
  constexpr std::size_t kBlock = 1 << 16;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t blockEnd = std::min(size, i + kBlock);
    const std::size_t used = out.size();
    out.resize(used + 2 * (blockEnd - i) + 16);  // a run or sequence may pass the block's end
    char* to = out.data() + used;
    while (i < blockEnd) {
      if (s[i] < 0x80) {
        // ASCII goes through 8 bytes at a time, up to a line end of page text
        // (the whole word is copied, the output moves on by the plain part).
        if (i + 8 <= size) {
          const std::size_t plain = plainBytes<kPageText>(s + i);
          std::memcpy(to, s + i, 8);
          to += plain;
          i += plain;
          if (plain != 0) continue;
        }
        // A byte 0x0D is always a CR of its own in UTF-8, so the byte before
        // tells whether the LF is already the end of a CR LF.
        if (kPageText && s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) *to++ = '\r';
        *to++ = static_cast<char>(s[i++]);
        continue;
      }
      UChar32 cp = threeByteCharacter(s + i, size - i);
      if (cp >= 0) {
        i += 3;
        to = putLocal(bmpBytes(cp), to);
        continue;
      }
      // ICU's own decoding step, the one u_strFromUTF8WithSub takes: each
      // ill-formed sequence is one U+FFFD.
      U8_NEXT(s, i, size, cp);
      if (cp < 0) {
        ++illFormed;
        cp = 0xFFFD;
      } else if (kPageText && cp == 0xA0) {
        cp = ' ';
      }
      to = cp <= 0xFFFF ? putLocal(bmpBytes(cp), to) : putSupplementary(static_cast<char32_t>(cp), to);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
  }
  return illFormed;
}

}  // namespace

std::size_t appendUtf8AsLocal(std::string_view utf8, Utf8Text kind, std::string& out) {
  return kind == Utf8Text::PageText ? appendUtf8<true>(utf8, out) : appendUtf8<false>(utf8, out);
}

std::string toLocal(std::string_view utf8) {
  std::string out;
  appendUtf8AsLocal(utf8, Utf8Text::Plain, out);
  return out;
}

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
