#include "page_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "page_text.h"

namespace kestrova::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string describe(const std::string& page) { return page == "-" ? "standard input" : "'" + page + "'"; }

[[noreturn]] void failReading(const std::string& page, int error) {
  throw PageReadError("cannot read " + describe(page) + ": " + std::strerror(error));
}

std::string readAll(std::FILE* file, const std::string& page) {
  std::string bytes;
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  if (std::ferror(file)) failReading(page, errno);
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

std::u16string readPageText(const std::string& page) {
  if (page == "-") return decodePageFile(readAll(stdin, page));

  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(page.c_str(), "rb"));
  if (!file) failReading(page, errno);
  if (!isHtmlName(page)) return decodePageFile(readAll(file.get(), page));

  // Read it once here too, so that an unreadable page fails the same way.
  readAll(file.get(), page);
  return renderedTextOfHtmlFile(page);
}

}  // namespace kestrova::cli
