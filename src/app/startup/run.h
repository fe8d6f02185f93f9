#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::app {

// What the command line asks for. Until a desktop host exists every start is headless.
struct LaunchOptions {
  // --headless: no windows on screen; a browser or a test is the web views.
  bool headless = false;
  // --host-log FILE: the host log (mode 0600), one JSON line per act, from either host.
  std::optional<std::filesystem::path> host_log;
  // Everything else, in order (desktop links among them).
  std::vector<std::string> arguments;
  // The whole command line, program first, as a restart runs it again (after an update, the new
  // executable).
  std::vector<std::string> command_line;
};

// "--headless" and "--host-log FILE"; other arguments are kept for later use.
LaunchOptions parse_launch_options(int argc, const char* const* argv);

// Assembles the application and hands the main thread to its event loop; never returns. Prints
// the main window's address on standard output once the application is ready. A fatal stop
// prints its message on standard error and ends with exit status 101.
[[noreturn]] void run(const LaunchOptions& options);

// The process entry.
[[noreturn]] void desktop_main(int argc, const char* const* argv);

}  // namespace vantorix::app
