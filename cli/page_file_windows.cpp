// Page files on Windows, where no mapping is used: read whole with the C
// library, standard input in binary mode.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cli/page_file.h"
#include "cli/program_arguments.h"
#include "platform/binary_streams.h"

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
    useBinaryMode(stdin);
  } else {
    std::error_code unknown;
    const std::filesystem::path path = pathOfArgument(page);
    if (kind == Kind::RegularFile && std::filesystem::exists(path, unknown) &&
        !std::filesystem::is_regular_file(path, unknown)) {
      failNotRegularFile(page);
    }
    errno = 0;
    opened.reset(::_wfopen(path.c_str(), L"rb"));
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
