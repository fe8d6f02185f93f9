#pragma once

#include <sys/types.h>

#include <string>

namespace vantorix::test_support {

enum class Motion {
  Still,        // still panels, as a desktop where nothing happens
  Box,          // a box moving over still panels
  WholeScreen,  // stripes sliding across the whole screen
};

// What moves on a 1920 × 1080 screen at 60 steps a second, drawn by a forked process so that its
// work counts for neither of the programs a benchmark compares.
class MovingContent {
 public:
  MovingContent(const std::string& display_name, Motion motion);
  MovingContent(const MovingContent&) = delete;
  MovingContent& operator=(const MovingContent&) = delete;
  ~MovingContent();

  bool is_running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace vantorix::test_support
