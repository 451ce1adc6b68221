// Page files where no mapping is used (Windows): read whole with the C
// library, standard input in binary mode.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/page_file.h"
#include "cli/program_arguments.h"

namespace kestrova::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

PageFile::PageFile(const std::string& page, Kind kind) : page_(page) {
  std::unique_ptr<std::FILE, FileCloser> opened;
  std::FILE* file = stdin;
  if (page == "-") {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  } else {
    std::error_code unknown;
    const std::filesystem::path path = pathOfArgument(page);
    if (kind == Kind::RegularFile && std::filesystem::exists(path, unknown) &&
        !std::filesystem::is_regular_file(path, unknown)) {
      failNotRegularFile(page);
    }
    errno = 0;
#ifdef _WIN32
    opened.reset(::_wfopen(pathOfArgument(page).c_str(), L"rb"));
#else
    opened.reset(std::fopen(page.c_str(), "rb"));
#endif
    if (!opened) failReading(page, errno);
    file = opened.get();
  }
  const ReadBytes read = readWhole(page, [file](char* into, std::size_t room) -> std::ptrdiff_t {
    const std::size_t got = std::fread(into, 1, room, file);
    return got == 0 && std::ferror(file) ? -1 : static_cast<std::ptrdiff_t>(got);
  });
  data_ = read.data;
  size_ = read.size;
}

PageFile::~PageFile() { std::free(data_); }

// What was read was copied whole: it is what the file gave.
void PageFile::checkUnchanged() const {}

}  // namespace kestrova::cli
