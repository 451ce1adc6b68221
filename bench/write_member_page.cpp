// Writes a generated member page of about N megabytes (UTF-8) to a file.
#include <cstdio>
#include <string>

#include "tests/support/member_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_member_page MEGABYTES FILE\n");
    return 2;
  }
  const std::string page = kestrova::testing::generateMemberPage(std::stoul(argv[1]) << 20);
  std::FILE* file = std::fopen(argv[2], "wb");
  if (file == nullptr || std::fwrite(page.data(), 1, page.size(), file) != page.size() || std::fclose(file) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
