#pragma once

#include "support/child_process.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::test_support {

// The command line of ffmpeg reading `display_name` with x11grab (width × height at
// `frames_per_second`) for `length`, followed by the `output` arguments.
std::vector<std::string> ffmpeg_x11grab_arguments(const std::string& executable, const std::string& display_name,
                                                  int width, int height, int frames_per_second,
                                                  std::chrono::seconds length, const std::vector<std::string>& output);

// Runs ffmpeg reading `display_name` with x11grab (width × height at `frames_per_second`) for
// `length`, followed by the `output` arguments (encoder and file, or "-f null -"), to its end.
// Answers its exit with its CPU time; none with `failure` set when it could not start or failed.
std::optional<ChildExit> run_ffmpeg_x11grab(const std::string& executable, const std::string& display_name, int width,
                                            int height, int frames_per_second, std::chrono::seconds length,
                                            const std::vector<std::string>& output, std::string& failure);

}  // namespace vantorix::test_support
