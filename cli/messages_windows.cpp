// Messages on Windows: UTF-16 to a console, which shows every character
// whatever its code page; the ANSI code page to a file or a pipe, which is
// what other Windows programs expect to read there. Characters that code
// page lacks become '?'.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "cli/messages.h"

namespace kestrova::cli {
namespace {

std::wstring wideOf(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// UTF-16 in `codePage`: the ANSI code page (CP_ACP) or UTF-8 (CP_UTF8).
std::string narrowOf(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string narrow(
      static_cast<std::size_t>(::WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
      '\0');
  ::WideCharToMultiByte(codePage, 0, wide.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
  return narrow;
}

// A windowed program started without a console or a pipe has no standard
// streams (their descriptor is negative), which the C library's handle
// lookup would take for a fault of the program.
HANDLE handleOf(std::FILE* stream) {
  const int descriptor = ::_fileno(stream);
  return descriptor < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

}  // namespace

// Asked for as UTF-16, since the C++ library gives the system's words in the
// ANSI code page, which the messages, made as UTF-8, would garble; the line
// end and full stop that end them go, in any language.
std::string systemErrorText(int systemError) {
  wchar_t* words = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(systemError), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  if (length == 0) return "error " + std::to_string(systemError);
  std::wstring text(words, length);
  ::LocalFree(words);
  while (!text.empty() && std::wstring_view(L" \r\n").find(text.back()) != std::wstring_view::npos) text.pop_back();
  if (!text.empty() && (text.back() == L'.' || text.back() == L'\u3002')) text.pop_back();  // '.' or '。'
  return narrowOf(text, CP_UTF8);
}

// Only a console has a console mode: _isatty() holds for every character
// device, the null device among them.
bool isTerminal(std::FILE* stream) {
  const HANDLE handle = handleOf(stream);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

bool writeMessage(std::FILE* stream, std::string_view utf8) {
  const std::wstring wide = wideOf(utf8);
  if (isTerminal(stream)) {
    std::fflush(stream);  // anything the C library still holds goes first
    DWORD written = 0;
    return ::WriteConsoleW(handleOf(stream), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
           written == wide.size();
  }
  if (handleOf(stream) == INVALID_HANDLE_VALUE) return false;
  // Through the C library, so that a stream in text mode ends lines with CR LF.
  const std::string ansi = narrowOf(wide, CP_ACP);
  return std::fwrite(ansi.data(), 1, ansi.size(), stream) == ansi.size() && std::fflush(stream) == 0;
}

}  // namespace kestrova::cli
