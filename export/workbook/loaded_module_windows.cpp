// Modules on Windows, through LoadLibraryExW: the libraries the module needs
// are found in its own folder and the system's, never in the current folder
// or on the PATH.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "export/workbook/loaded_module.h"

namespace kestrova {
namespace {

// The system's text for an error code, as UTF-8, without the line end it
// closes with.
std::string systemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide(text != nullptr ? text : L"", length);
  ::LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) wide.pop_back();
  if (wide.empty()) return "error " + std::to_string(error);
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace

ModuleFunction loadModuleFunction(const std::filesystem::path& file, const char* name) {
  // The folder search needs a full path.
  const std::filesystem::path absolute = std::filesystem::absolute(file);
  // A file that is no module is an error to report, never a box for the user.
  DWORD previousMode = 0;
  ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE module = ::LoadLibraryExW(absolute.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  const DWORD error = ::GetLastError();
  ::SetThreadErrorMode(previousMode, nullptr);
  if (module == nullptr) {
    const std::u8string path = absolute.u8string();
    throw ModuleLoadError(std::string(path.begin(), path.end()) + ": " + systemText(error));
  }
  return reinterpret_cast<ModuleFunction>(::GetProcAddress(module, name));
}

}  // namespace kestrova
