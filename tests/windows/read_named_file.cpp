// read_named_file FILE: writes the bytes of FILE to standard output, status 0
// (1 when it cannot be opened). It takes its argument the way
// kestrova-render-page takes its page: from the wide command line as UTF-8,
// turned into UTF-16 text by pathTextOfArgument, which is what Qt opens.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/program_arguments.h"
#include "platform/binary_streams.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = kestrova::cli::programArguments(argc, argv);
  if (arguments.size() != 1) return 2;
  const std::u16string name = kestrova::cli::pathTextOfArgument(arguments[0]);
  std::FILE* file = ::_wfopen(reinterpret_cast<const wchar_t*>(name.c_str()), L"rb");
  if (file == nullptr) return 1;
  kestrova::useBinaryMode(stdout);
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) std::fwrite(chunk, 1, got, stdout);
  std::fclose(file);
  return 0;
}
