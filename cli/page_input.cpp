#include "page_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "page_text.h"
#include "program_arguments.h"

namespace kestrova::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string describe(const std::string& page) { return page == "-" ? "standard input" : "'" + page + "'"; }

[[noreturn]] void failReading(const std::string& page, int error) {
  throw PageReadError("cannot read " + describe(page) + ": " + std::strerror(error));
}

// Reads straight into the result, sized by `expectedSize` (a file's size, or
// 0 when unknown) plus one byte to meet the end without growing again.
std::string readAll(std::FILE* file, const std::string& page, std::uintmax_t expectedSize) {
  std::string bytes(std::max<std::size_t>(static_cast<std::size_t>(expectedSize) + 1, 1 << 16), '\0');
  std::size_t got = 0;
  for (;;) {
    got += std::fread(bytes.data() + got, 1, bytes.size() - got, file);
    if (got < bytes.size()) break;  // the end, or an error
    bytes.resize(bytes.size() * 2);
  }
  if (std::ferror(file)) failReading(page, errno);
  bytes.resize(got);
  return bytes;
}

bool isHtmlName(const std::string& page) {
  const auto dot = page.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = page.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "html" || extension == "htm";
}

}  // namespace

std::string readPageAsLocalText(const std::string& page) {
  if (page == "-") return pageFileToLocal(readAll(stdin, page, 0));

  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(openFile(page, "rb"));
  if (!file) failReading(page, errno);
  std::error_code unknownSize;
  const std::uintmax_t size = std::filesystem::file_size(pathOfArgument(page), unknownSize);
  const std::string bytes = readAll(file.get(), page, unknownSize ? 0 : size);
  // An .html page is read here too, so that an unreadable one fails the same way.
  if (!isHtmlName(page)) return pageFileToLocal(bytes);
  return pageTextToLocal(renderedTextOfHtmlFile(page));
}

}  // namespace kestrova::cli
