/*
 * Accepts a number by its first digit and the absence of control bytes.
 */
#include "extract/member_record.h"

#include <algorithm>

namespace kestrova {

bool isMemberNumber(std::string_view number) {
  // The empty test must come first: front() needs a byte.
  return !number.empty() && number.front() >= '1' && number.front() <= '9' &&
         std::none_of(number.begin(), number.end(), isControlByte);
}

}  // namespace kestrova
