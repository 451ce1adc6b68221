// The export writer on Windows file semantics: attributes, read-only files,
// files other programs hold open, names Windows refuses, and the error texts
// of the Windows error numbers.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "export/export_file.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeRaw(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

DWORD attributesOf(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

std::set<std::wstring> namesIn(const fs::path& folder) {
  std::set<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().wstring());
  return names;
}

fs::path programFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, length)).parent_path();
}

class ExportFileWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / (L"kestrova 导出 " + std::to_wstring(random()));
    fs::create_directory(folder_);
  }
  void TearDown() override {
    for (const auto& entry : fs::directory_iterator(folder_)) {
      ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(folder_);
  }

  // Expects writing to `path` to fail with `text`, with the folder left as
  // it was.
  void expectRefused(const fs::path& path, const std::string& text) {
    const std::set<std::wstring> before = namesIn(folder_);
    try {
      writeExportFile(path, "new\r\n");
      ADD_FAILURE() << "no error for " << path.string();
    } catch (const ExportError& error) {
      EXPECT_EQ(error.what(), text) << path.string();
    }
    EXPECT_EQ(namesIn(folder_), before) << "a file was left behind";
  }

  fs::path folder_;
};

TEST_F(ExportFileWindowsTest, NewFileInAFolderWithChineseCharactersAndSpaces) {
  const fs::path target = folder_ / L"群 成员 37.txt";
  writeExportFile(target, "a\r\n");
  EXPECT_EQ(readFile(target), "a\r\n");
  EXPECT_EQ(namesIn(folder_), std::set<std::wstring>{L"群 成员 37.txt"});
}

TEST_F(ExportFileWindowsTest, ReplacingKeepsTheAttributesAndLeavesNoTemporaryFile) {
  const fs::path target = folder_ / L"成员.txt";
  writeRaw(target, "a much longer earlier content\r\n");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), attributes));

  writeExportFile(target, "new\r\n");
  EXPECT_EQ(readFile(target), "new\r\n");
  EXPECT_EQ(attributesOf(target), attributes);
  EXPECT_EQ(namesIn(folder_), std::set<std::wstring>{L"成员.txt"});

  writeExportFile(target, "again\r\n");  // a second export to the same file
  EXPECT_EQ(readFile(target), "again\r\n");
}

// A writer that opens the file by its name, as a workbook library does: what
// it fills takes the target's place as bytes do, and only once complete.
TEST_F(ExportFileWindowsTest, FileFilledByNameReplacesTheTargetOnlyWhenComplete) {
  const fs::path target = folder_ / L"成员.xlsx";
  writeRaw(target, "earlier");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), attributes));

  writeExportFile(target, [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "new"; });
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(attributesOf(target), attributes);

  EXPECT_THROW(writeExportFile(target,
                               [](const fs::path& file) {
                                 std::ofstream(file, std::ios::binary) << "half";
                                 throw ExportError(ERROR_DISK_FULL);
                               }),
               ExportError);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(namesIn(folder_), std::set<std::wstring>{L"成员.xlsx"});
}

TEST_F(ExportFileWindowsTest, ReadOnlyFileIsRefusedAndLeftAsItWas) {
  const fs::path target = folder_ / "locked.txt";
  writeRaw(target, "old\r\n");
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  const DWORD attributes = attributesOf(target);
  expectRefused(target, "File access denied");
  EXPECT_EQ(readFile(target), "old\r\n");
  EXPECT_EQ(attributesOf(target), attributes);
}

TEST_F(ExportFileWindowsTest, FolderIsRefused) {
  fs::create_directory(folder_ / "sub.txt");
  expectRefused(folder_ / "sub.txt", "File access denied");
}

TEST_F(ExportFileWindowsTest, MissingFolderIsAnInvalidFilename) {
  expectRefused(folder_ / "gone" / "out.txt", "Invalid filename");
}

// Names Windows refuses or changes. A trailing dot or space is dropped by
// Windows itself, as every program sees it; a name kept for a device, a ':'
// (which would make a hidden stream of another file) and the characters no
// file name holds are refused as invalid names, with nothing written.
TEST_F(ExportFileWindowsTest, NamesWindowsForbidsAreRefusedAndTrailingDotsDropped) {
  const auto inFolder = [&](const std::wstring& name) { return fs::path(folder_.wstring() + L"\\" + name); };
  for (const wchar_t* name : {L"CON", L"con.txt", L"NUL", L"COM1.txt", L"成员:流.txt", L"a?b.txt", L"a*b.txt",
                              L"a<b.txt", L"a>b.txt", L"a\"b.txt", L"a|b.txt"}) {
    expectRefused(inFolder(name), "I/O error 123");
  }
  writeExportFile(inFolder(L"成员 ."), "dot\r\n");
  writeExportFile(inFolder(L"尾 "), "space\r\n");
  EXPECT_EQ(namesIn(folder_), (std::set<std::wstring>{L"成员", L"尾"}));
  EXPECT_EQ(readFile(inFolder(L"成员")), "dot\r\n");
}

// Sets a folder's access control list from its text form.
bool setFolderAccess(const fs::path& folder, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
    return false;
  }
  const bool set = ::SetFileSecurityW(folder.c_str(), DACL_SECURITY_INFORMATION, descriptor) != 0;
  ::LocalFree(descriptor);
  return set;
}

// A writable file in a folder that takes no new file (its list denies adding
// files): no temporary file can be made beside it, so it is written in place.
TEST_F(ExportFileWindowsTest, WritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  const fs::path target = folder_ / L"成员.txt";
  writeRaw(target, "a much longer earlier content\r\n");
  // Everyone may do anything in the folder but add a file (0x2) to it.
  ASSERT_TRUE(setFolderAccess(folder_, L"D:P(D;;0x2;;;WD)(A;OICI;GA;;;WD)"));
  struct Restore {
    fs::path folder;
    ~Restore() { setFolderAccess(folder, L"D:P(A;OICI;GA;;;WD)"); }
  } restore{folder_};
  const HANDLE probe = ::CreateFileW((folder_ / L"probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    GTEST_SKIP() << "this system does not enforce a folder's access control list (Wine does not)";
  }

  writeExportFile(target, "new\r\n");
  EXPECT_EQ(readFile(target), "new\r\n");
  EXPECT_EQ(namesIn(folder_), std::set<std::wstring>{L"成员.txt"});
  expectRefused(folder_ / L"other.txt", "File access denied");
}

// Another program that holds the file open without sharing it.
class FileHolder {
 public:
  explicit FileHolder(const fs::path& file) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    ::CreatePipe(&childInput, &input_, &inheritable, 0);
    ::CreatePipe(&output_, &childOutput, &inheritable, 0);
    ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);

    const fs::path program = programFolder() / L"hold_file_open.exe";
    std::wstring commandLine = L"\"" + program.wstring() + L"\" \"" + file.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    started_ = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                nullptr, &startup, &process_) != 0;
    ::CloseHandle(childInput);
    ::CloseHandle(childOutput);
  }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;
  ~FileHolder() { release(); }

  // Whether the other program has the file open now.
  bool holds() {
    if (!started_) return false;
    char said[5] = {};
    DWORD got = 0;
    return ::ReadFile(output_, said, 4, &got, nullptr) && std::string(said, got) == "held";
  }

  void release() {
    if (input_) ::CloseHandle(std::exchange(input_, nullptr));
    if (started_) {
      ::WaitForSingleObject(process_.hProcess, 10000);
      ::CloseHandle(process_.hThread);
      ::CloseHandle(process_.hProcess);
      started_ = false;
    }
    if (output_) ::CloseHandle(std::exchange(output_, nullptr));
  }

 private:
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

TEST_F(ExportFileWindowsTest, FileHeldOpenByAnotherProgramIsASharingViolation) {
  const fs::path target = folder_ / L"打开 着.txt";
  writeRaw(target, "old\r\n");
  FileHolder holder(target);
  ASSERT_TRUE(holder.holds());
  expectRefused(target, "I/O error 32");
  holder.release();
  EXPECT_EQ(readFile(target), "old\r\n");

  writeExportFile(target, "new\r\n");
  EXPECT_EQ(readFile(target), "new\r\n");
}

TEST(ExportErrorTextWindows, ShowsTheTableTextsForTheWindowsErrorNumbers) {
  const std::pair<int, std::string> cases[] = {
      {ERROR_FILE_NOT_FOUND, "File not found"},
      {ERROR_PATH_NOT_FOUND, "Invalid filename"},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
      {ERROR_ACCESS_DENIED, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {ERROR_WRITE_PROTECT, "I/O error 19"},
      {ERROR_SHARING_VIOLATION, "I/O error 32"},
      {ERROR_HANDLE_DISK_FULL, "I/O error 39"},
      {ERROR_DISK_FULL, "I/O error 112"},
      {ERROR_INVALID_NAME, "I/O error 123"},
  };
  for (const auto& [number, text] : cases) {
    const ExportError error(number);
    EXPECT_EQ(error.what(), text) << number;
    EXPECT_EQ(error.systemError(), number);
  }
}

}  // namespace
}  // namespace kestrova
