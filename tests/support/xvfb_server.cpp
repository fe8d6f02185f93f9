/*
 * Runs an X server as a child process and learns through a pipe which display number it picked,
 * which then becomes the name clients connect to.
 */
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <vector>

namespace vantorix::test_support {

namespace {

constexpr int kStartTimeoutMs = 10'000;

}  // namespace

std::string XvfbServer::start(const std::string& executable, int width, int height) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return "pipe failed";
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Xvfb writes the display number it chose to descriptor 3.
  const bool started = process_.start(
      {executable, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-br", "-noreset"}, pipe_ends[1]);
  // The parent's copy of the write end has to go, or the read below would see no end of file when
  // the server exits early.
  close(pipe_ends[1]);
  if (!started) {
    close(pipe_ends[0]);
    return "Xvfb could not be started";
  }
  std::string number;
  pollfd ready{pipe_ends[0], POLLIN, 0};
  // The number may arrive in pieces and a newline ends it, so 99 and a newline become ":99". The
  // time limit holds for each wait, not for the sum.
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

}  // namespace vantorix::test_support
