/*
 * Starts programs for tests, signals and reaps them, and measures processor time. A ChildProcess
 * holds a positive pid_ from a successful start() until wait_for_exit() reaps the child, and its
 * other methods take that as the sign that there is a program to act on. The free functions stand
 * apart from it: they search PATH, capture a shell command's output and read this process's own
 * usage.
 */
#include "support/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace vantorix::test_support {

namespace {

// For example, 2 s and 500000 µs give 2.5.
double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

std::optional<std::string> find_program(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  // Folders are tried in order and the first match wins. An empty entry, as in "/a::/b", leaves
  // the bare name, which is looked up in the current folder.
  while (std::getline(folders, folder, ':')) {
    const auto candidate = std::filesystem::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

// arguments must not be empty, since its first element is the path to run. PATH is not searched
// here; find_program() gives a full path.
bool ChildProcess::start(const std::vector<std::string>& arguments, std::optional<int> descriptor_3) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplication happens in the child alone: the caller's descriptor stays open and remains the
  // caller's to close.
  if (descriptor_3) posix_spawn_file_actions_adddup2(&actions, *descriptor_3, 3);
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (auto& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, copies.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn leaves the pid unspecified on failure, and a stray value would make signal() or
  // the destructor hit an unrelated process.
  if (spawned != 0) pid_ = -1;
  return spawned == 0;
}

std::optional<ChildExit> ChildProcess::wait_for_exit() {
  if (pid_ <= 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child along with its status. A signal arriving in this
  // process can interrupt the wait, which is then resumed.
  while (wait4(pid_, &status, 0, &usage) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // The pid is free for reuse once reaped, so the destructor must not signal it any more.
  pid_ = -1;
  return ChildExit{.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                   .cpu_seconds = std::chrono::duration<double>(seconds(usage.ru_utime) + seconds(usage.ru_stime))};
}

std::optional<std::chrono::duration<double>> ChildProcess::cpu_time() const {
  if (pid_ <= 0) return std::nullopt;
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold spaces; the state is the first field after it, and the user
  // and system times are the 12th and 13th.
  const auto name_end = stat.rfind(')');
  // An unreadable stat file gives an empty text and ends here too.
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  for (int i = 0; i < 11 && fields >> field; ++i) {
  }
  long long user = 0;
  long long system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  // The two times are counted in clock ticks: 250 + 50 ticks at 100 per second are 3 seconds.
  return std::chrono::duration<double>(static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

bool ChildProcess::signal(int number) { return pid_ > 0 && kill(pid_, number) == 0; }

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

// The exit status is dropped, so a pipe that could not be opened and a command that printed
// nothing both give an empty text.
std::string output_of(const std::string& command) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char chunk[4096];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) text += chunk;
  ::pclose(pipe);
  return text;
}

std::chrono::duration<double> own_cpu_time() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return std::chrono::duration<double>(seconds(usage.ru_utime) + seconds(usage.ru_stime));
}

}  // namespace vantorix::test_support
