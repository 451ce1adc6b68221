// A made-up group address-book page of any size, as the browser renders it
// (UTF-8, LF line ends): a header, the opening marker line, member lines of
// varied shapes, the closing marker line.
#pragma once

#include <cstddef>
#include <string>

namespace kestrova::testing {

std::string generateMemberPage(std::size_t approximateBytes);

}  // namespace kestrova::testing
