// Helper programs on Windows: started with CreateProcess and a pipe for their
// standard output.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "cli/helper_process.h"
#include "cli/program_arguments.h"

namespace kestrova::cli {
namespace {

// One argument quoted for CommandLineToArgvW: backslashes before a quote are
// doubled, quotes escaped.
void appendQuoted(std::wstring& commandLine, const std::wstring& argument) {
  // The quotes are put round every argument, so an empty one or one with spaces stays a single
  // argument.
  commandLine += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes 1 * 2 + 1 = 3 and then the quote; before another
    // character it stays one.
    commandLine.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    commandLine += c;
  }
  commandLine.append(backslashes * 2, L'\\');
  commandLine += L'"';
}

}  // namespace

HelperResult runHelper(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  HelperResult result;
  // The child must inherit the write end; the read end is taken out of inheritance again below.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return result;
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine;
  appendQuoted(commandLine, program.wstring());
  for (const std::string& argument : arguments) {
    commandLine += L' ';
    appendQuoted(commandLine, pathOfArgument(argument).wstring());
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // CreateProcessW may change the command line in place, so it gets the string's own writable
  // buffer.
  const BOOL started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                       nullptr, nullptr, &startup, &process);
  ::CloseHandle(writeEnd);
  if (started) {
    // Reading ends once the write ends are closed, the parent's own included. Waiting first could
    // hang on a full pipe.
    char chunk[1 << 16];
    DWORD got = 0;
    while (::ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) result.output.append(chunk, got);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    // A code above the int range turns negative: 0xC0000005 gives -1073741819.
    if (::GetExitCodeProcess(process.hProcess, &exitCode)) result.exitStatus = static_cast<int>(exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(readEnd);
  return result;
}

}  // namespace kestrova::cli
