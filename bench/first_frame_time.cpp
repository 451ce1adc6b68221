// Starts a Qt program and prints, in milliseconds, how long it took from the
// start to its first frame on the screen, as a plugin injected into it
// reports it (first_frame/first_frame_plugin.cpp): no polling of the display.
//   first_frame_time PROGRAM [ARG...]
// The program's output is dropped; it is ended once it has reported.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTimeoutMilliseconds = 60'000;

long long nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

[[noreturn]] void runChild(char** argv, int reportFd) {
  setenv("KESTROVA_FIRST_FRAME_FD", std::to_string(reportFd).c_str(), 1);
  const char* pluginPath = getenv("QT_PLUGIN_PATH");
  setenv("QT_PLUGIN_PATH",
         (std::string(KESTROVA_FIRST_FRAME_PLUGIN_PATH) + (pluginPath != nullptr ? std::string(":") + pluginPath : ""))
             .c_str(),
         1);
  setenv("QT_QPA_GENERIC_PLUGINS", "kestrova-first-frame", 1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  execvp(argv[0], argv);
  _exit(127);
}

// The program's report, or an empty text when it ends or times out first.
std::string readReport(int fd) {
  std::string text;
  pollfd waiting{fd, POLLIN, 0};
  char buffer[64];
  while (poll(&waiting, 1, kTimeoutMilliseconds) > 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.find('\n') != std::string::npos) break;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame_time PROGRAM [ARG...]\n");
    return 2;
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return 1;
  const long long started = nowNanoseconds();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(pipeFds[0]);
    runChild(argv + 1, pipeFds[1]);
  }
  close(pipeFds[1]);
  const std::string report = readReport(pipeFds[0]);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (report.empty()) {
    std::fprintf(stderr, "%s reported no first frame\n", argv[1]);
    return 1;
  }
  std::printf("%.1f\n", static_cast<double>(std::stoll(report) - started) / 1e6);
  return 0;
}
