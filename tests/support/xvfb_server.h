#pragma once

#include "support/child_process.h"

#include <csignal>
#include <string>

namespace vantorix::test_support {

// A private X server (Xvfb) on a display number it picks itself, so tests can run side by side.
// Started by start(), stopped when the object goes.
class XvfbServer {
 public:
  // Starts `executable` with one screen of width × height pixels at 24 bits, black background.
  // Returns an error text, or the empty string on success.
  std::string start(const std::string& executable, int width, int height);

  // Ends the server now, as a display that goes away.
  void stop() {
    process_.signal(SIGTERM);
    (void)process_.wait_for_exit();
  }

  // ":N", for X clients.
  const std::string& display_name() const { return display_name_; }

 private:
  ChildProcess process_;
  std::string display_name_;
};

}  // namespace vantorix::test_support
