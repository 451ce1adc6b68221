// What the command line's arguments mean alike on every system.
#include "cli/program_arguments.h"

#include <cstdint>

#include "extract/utf8.h"

namespace kestrova::cli {

std::u16string pathTextOfArgument(const std::string& argument) {
  std::u16string text;
  // UTF-16 never needs more units than UTF-8 needs bytes, so the text does not regrow.
  text.reserve(argument.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(argument.data());
  for (std::size_t i = 0; i < argument.size();) {
    if (bytes[i] < 0x80) {
      text += static_cast<char16_t>(bytes[i++]);
      continue;
    }
    const utf8::Sequence sequence = utf8::decodeMultiByte(bytes + i, argument.size() - i);
    // Moves on for ill-formed bytes too; a length of 0 would loop forever.
    i += sequence.length;
    if (sequence.cp == utf8::kIllFormed) {
      text += u'\uFFFD';
    } else if (sequence.cp < 0x10000) {
      text += static_cast<char16_t>(sequence.cp);
    } else {
      // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose high bits 0x3D give D83D and whose
      // low ten bits 0x200 give DE00.
      text += static_cast<char16_t>(0xD800 + ((sequence.cp - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((sequence.cp - 0x10000) & 0x3FF));
    }
  }
  return text;
}

}  // namespace kestrova::cli
