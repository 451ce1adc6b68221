// Whether a saved page is UTF-8: one pass over the whole page before its
// first line is read, since one ill-formed byte anywhere makes the whole page
// code page 936.
#pragma once

#include <string_view>

namespace kestrova::utf8 {

// Whether `bytes` are well-formed UTF-8 throughout (as Unicode defines it:
// no overlong forms, surrogates or code points beyond U+10FFFF), by the
// fastest check the processor runs.
bool isValid(std::string_view bytes);

// The checks on their own, so that tests and benchmarks can hold them side
// by side: the byte-by-byte one runs everywhere, the AVX2 one only where
// avx2CheckUsable() says so (built for x86 with GCC or Clang, and the
// processor has AVX2).
bool isValidScalar(std::string_view bytes);
bool avx2CheckUsable();
bool isValidAvx2(std::string_view bytes);

}  // namespace kestrova::utf8
