// A stand-in for another application's window in the end-to-end tests: shows one window of the
// given place, size, colour, title and WM_CLASS, owned by this process, and keeps it until its
// standard input closes.
//   x_test_window X Y WIDTH HEIGHT RRGGBB TITLE CLASS
#include "support/x_test_windows.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: x_test_window X Y WIDTH HEIGHT RRGGBB TITLE CLASS\n");
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  vantorix::test_support::XTestWindows windows(display == nullptr ? "" : display);
  if (!windows.is_connected()) {
    std::fprintf(stderr, "x_test_window: no X server\n");
    return 1;
  }
  const auto number = [&](int index) { return static_cast<int>(std::strtol(argv[index], nullptr, 10)); };
  const auto rgb = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 16));
  const xcb_window_t window = windows.show(static_cast<std::int16_t>(number(1)), static_cast<std::int16_t>(number(2)),
                                           static_cast<std::uint16_t>(number(3)), static_cast<std::uint16_t>(number(4)),
                                           rgb, argv[6], static_cast<std::uint32_t>(getpid()), argv[7]);
  std::printf("%u\n", window);
  std::fflush(stdout);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  return 0;
}
