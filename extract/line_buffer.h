// The room the scraping's line buffers keep around a line: how much of a
// line is read, and what the conversions that work a word or a block at a
// time may read or write beyond it. Every buffer that holds a line for them
// is sized from these.
#pragma once

#include <cstddef>

namespace kestrova {

// A line is read as at most its first this many bytes of local text.
inline constexpr std::size_t kLineReadLimit = 4096;

// How many bytes a conversion to local text (page_text.h) may write past
// the end it gives: a character of two bytes, and a word of eight.
inline constexpr std::size_t kLineSlack = 8;

// How many readable bytes must follow a line that the member line
// conversion reads (member_line.h): it reads 64 bytes at a time, and
// copies its kept bytes 16 at a time.
inline constexpr std::size_t kLineOverread = 80;

// The room the member line conversion writes a record into, for a line of
// `lineSize` bytes: the line's kept bytes and the separator between the
// fields, one free byte in front, and the slack of its 16-byte copies.
inline constexpr std::size_t recordRoom(std::size_t lineSize) { return lineSize + 2 + 16; }

}  // namespace kestrova
