#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace vantorix::test_support {

namespace {

constexpr int kStartTimeoutMs = 10'000;
// The descriptor on which Xvfb writes the display number it chose.
constexpr int kDisplayDescriptor = 3;

}  // namespace

std::optional<std::string> XvfbServer::find_executable() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const auto candidate = std::filesystem::path(folder) / "Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

std::string XvfbServer::start(const std::string& executable, int width, int height) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return "pipe failed";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], kDisplayDescriptor);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> arguments = {executable, "-displayfd", std::to_string(kDisplayDescriptor), "-screen", "0",
                                        screen,     "-nolisten",  "tcp", "-br", "-noreset"};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (spawned != 0) {
    close(pipe_ends[0]);
    pid_ = -1;
    return "Xvfb could not be started";
  }
  std::string number;
  pollfd ready{pipe_ends[0], POLLIN, 0};
  while (number.empty() || number.back() != '\n') {
    if (poll(&ready, 1, kStartTimeoutMs) <= 0) break;
    char chunk[16];
    const ssize_t got = read(pipe_ends[0], chunk, sizeof chunk);
    if (got <= 0) break;
    number.append(chunk, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  if (number.empty() || number.back() != '\n') return "Xvfb did not report its display";
  number.pop_back();
  display_name_ = ":" + number;
  return {};
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace vantorix::test_support
