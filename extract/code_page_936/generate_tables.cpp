// generate_tables FILE writes the code page 936 conversion tables, both
// directions, as C++ source to FILE, taken from ICU's converter "windows-936-2000" (the
// unambiguous name of Windows' code page 936). The program converts with the
// tables and needs no ICU at run time; this generator and the tests that
// compare the tables with ICU are the only users of ICU.
//
// Run by the build target regenerate_code_page_936_tables. With --check FILE
// it writes nothing and fails when FILE is not what it would write: a test
// so checks that the committed tables are ICU's.
#include <unicode/utf16.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "extract/code_page_936/icu_converter.h"

namespace {

using kestrova::code_page_936::IcuConverter;
using kestrova::code_page_936::openIcuConverter;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "generate_tables: %s\n", what);
  std::exit(1);
}

void check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) fail(what);
}

IcuConverter openCodePage936() {
  UErrorCode status = U_ZERO_ERROR;
  IcuConverter converter = openIcuConverter(status);
  check(status, "no converter windows-936-2000");
  return converter;
}

bool isLead(unsigned byte) { return byte >= 0x81 && byte <= 0xFE; }

// Local bytes of one code point, converted alone.
std::string fromUnicode(UConverter* converter, UChar32 cp) {
  UChar units[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(units, length, cp);
  char bytes[8];
  char* target = bytes;
  const UChar* source = units;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(converter);
  ucnv_fromUnicode(converter, &target, bytes + sizeof bytes, &source, units + length, nullptr, true, &status);
  check(status, "conversion to code page 936");
  return std::string(bytes, target);
}

// UTF-16 of `bytes` converted alone, each unit with the offset of the byte it
// came from.
struct Decoded {
  std::vector<UChar> units;
  std::vector<int32_t> offsets;
};

Decoded toUnicode(UConverter* converter, const std::string& bytes) {
  Decoded decoded;
  decoded.units.resize(8);
  decoded.offsets.resize(8);
  UChar* target = decoded.units.data();
  const char* source = bytes.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetToUnicode(converter);
  ucnv_toUnicode(converter, &target, target + decoded.units.size(), &source, source + bytes.size(),
                 decoded.offsets.data(), true, &status);
  check(status, "conversion from code page 936");
  const auto count = static_cast<std::size_t>(target - decoded.units.data());
  decoded.units.resize(count);
  decoded.offsets.resize(count);
  return decoded;
}

void appendTable(std::string& source, const char* declaration, const std::vector<unsigned>& entries) {
  source += "\n";
  source += declaration;
  source += " = {";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "%s0x%04X,", i % 12 == 0 ? "\n    " : " ", entries[i]);
    source += entry;
  }
  source += "\n};\n";
}

std::string contentOf(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool checking = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !checking) {
    std::fprintf(stderr, "usage: generate_tables [--check] FILE\n");
    return 2;
  }
  const char* const path = argv[argc - 1];
  IcuConverter converter = openCodePage936();
  UConverter* cnv = converter.get();

  // Unicode to local text: every BMP code point, surrogates as '?' (they
  // never reach the table); beyond the BMP the code page holds nothing.
  std::vector<unsigned> fromBmp(0x10000, '?');
  for (UChar32 cp = 0; cp <= 0xFFFF; ++cp) {
    if (U_IS_SURROGATE(cp)) continue;
    const std::string bytes = fromUnicode(cnv, cp);
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1 && !isLead(first)) {
      fromBmp[static_cast<std::size_t>(cp)] = first;
    } else if (bytes.size() == 2 && isLead(first)) {
      fromBmp[static_cast<std::size_t>(cp)] = first << 8 | static_cast<unsigned char>(bytes[1]);
    } else {
      fail("a code point with an unexpected mapping");
    }
  }
  for (UChar32 cp = 0x10000; cp <= 0x10FFFF; ++cp) {
    if (fromUnicode(cnv, cp) != "?") fail("a supplementary code point the code page holds");
  }

  // Local text to Unicode. A byte that is no lead byte is one character; so
  // is a lead byte at the end of the text. A lead byte and the byte after it
  // are one character, or, where that byte cannot follow a lead, the lead
  // byte alone is an ill-formed character and the next byte starts anew.
  std::vector<unsigned> fromByte(256);
  for (unsigned byte = 0; byte < 256; ++byte) {
    const Decoded decoded = toUnicode(cnv, std::string(1, static_cast<char>(byte)));
    if (decoded.units.size() != 1) fail("a byte that is not one unit");
    fromByte[byte] = decoded.units[0];
  }
  std::vector<unsigned> fromPair(126 * 256);
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0; trail < 256; ++trail) {
      const Decoded decoded = toUnicode(cnv, {static_cast<char>(lead), static_cast<char>(trail)});
      unsigned& entry = fromPair[(lead - 0x81) * 256 + trail];
      if (decoded.units.size() == 1 && decoded.offsets[0] == 0) {
        if (decoded.units[0] == 0) fail("a pair that gives U+0000");
        entry = decoded.units[0];
      } else if (decoded.units.size() == 2 && decoded.offsets[0] == 0 && decoded.offsets[1] == 1 &&
                 decoded.units[0] == fromByte[lead] && decoded.units[1] == fromByte[trail]) {
        entry = 0;  // the lead byte alone, then the next byte anew
      } else {
        fail("a pair with an unexpected mapping");
      }
    }
  }

  std::string source =
      "// Generated by extract/code_page_936/generate_tables.cpp from ICU's\n"
      "// \"windows-936-2000\"; do not edit. Rebuild with the target\n"
      "// regenerate_code_page_936_tables.\n"
      "#include \"extract/code_page_936/code_page_936_tables.h\"\n"
      "\n"
      "namespace kestrova::code_page_936 {\n";
  appendTable(source, "const std::uint16_t kFromBmp[0x10000]", fromBmp);
  appendTable(source, "const char16_t kFromByte[256]", fromByte);
  appendTable(source, "const char16_t kFromPair[126 * 256]", fromPair);
  source += "\n}  // namespace kestrova::code_page_936\n";

  if (checking) {
    if (contentOf(path) == source) return 0;
    std::fprintf(stderr, "%s is not ICU's code page 936: rebuild the target regenerate_code_page_936_tables\n", path);
    return 1;
  }
  std::ofstream file(path, std::ios::binary);
  file << source;
  file.close();
  if (!file) fail("cannot write the tables");
  return 0;
}
