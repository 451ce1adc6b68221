// ICU's converter for code page 936, set up as the program's conversions
// behave: the source of the generated tables and the reference the tests
// compare with. Only the generator and the tests include this (the program
// itself does not link ICU).
#pragma once

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

namespace kestrova::code_page_936 {

struct IcuConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using IcuConverter = std::unique_ptr<UConverter, IcuConverterCloser>;

// Every character the code page cannot hold becomes the substitution '?'.
// ICU's own substitute callback silently drops the default-ignorable ones
// (U+00AD, U+200D, U+FEFF, ...); a member's nickname must not lose them
// unseen, so this one writes '?' for those too.
inline void substituteEveryUnmappable(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                                      UChar32, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteSub(args, 0, status);
}

// "windows-936-2000" is the unambiguous name of Windows' code page 936
// ("windows-936" is an alias of more than one). `status` tells of failure.
inline IcuConverter openIcuConverter(UErrorCode& status) {
  IcuConverter converter(ucnv_open("windows-936-2000", &status));
  if (U_FAILURE(status)) return converter;
  ucnv_setSubstChars(converter.get(), "?", 1, &status);
  ucnv_setFromUCallBack(converter.get(), substituteEveryUnmappable, nullptr, nullptr, nullptr, &status);
  return converter;
}

}  // namespace kestrova::code_page_936
