// Helper programs on Linux: spawned with a pipe for their standard output.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "cli/helper_process.h"

extern char** environ;

namespace kestrova::cli {

// Each early return leaves the exit status at -1, which tells the caller that the program didn't
// run.
HelperResult runHelper(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  HelperResult result;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return result;

  std::vector<char*> argv;
  std::string programName = program.string();
  argv.push_back(programName.data());
  // argv wants writable strings, hence the copies. All of them are made before any pointer is
  // taken, and they must live until the spawn call is done.
  std::vector<std::string> copies(arguments);
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  // The child needs only its standard output, so both original pipe ends are closed there.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, programName.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);

  if (spawned == 0) {
    // The output is read to its end before the wait: a child that fills the pipe would otherwise
    // block while the parent waits for it.
    char chunk[1 << 16];
    for (;;) {
      const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
      if (got > 0) {
        result.output.append(chunk, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
  }
  ::close(pipeEnds[0]);
  if (spawned != 0) return result;

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal keeps -1.
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

}  // namespace kestrova::cli
