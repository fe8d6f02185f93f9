#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace vantorix::test_support {

// A private X server (Xvfb) on a display number it picks itself, so tests can run side by side.
// Started by start(), stopped when the object goes.
class XvfbServer {
 public:
  // The Xvfb program on PATH; none when it is not installed.
  static std::optional<std::string> find_executable();

  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // Starts a server with one screen of width × height pixels at 24 bits, black background.
  // Returns an error text, or the empty string on success.
  std::string start(const std::string& executable, int width, int height);

  // ":N", for X clients.
  const std::string& display_name() const { return display_name_; }

 private:
  pid_t pid_ = -1;
  std::string display_name_;
};

}  // namespace vantorix::test_support
