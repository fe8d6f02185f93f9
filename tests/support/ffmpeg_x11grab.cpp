/*
 * Builds an ffmpeg command line that grabs an X11 display, and runs it as a child process to its
 * end. The runner takes its arguments from the builder, which also works alone for a caller that
 * starts the process itself.
 */
#include "support/ffmpeg_x11grab.h"

namespace vantorix::test_support {

std::vector<std::string> ffmpeg_x11grab_arguments(const std::string& executable, const std::string& display_name,
                                                  int width, int height, int frames_per_second,
                                                  std::chrono::seconds length, const std::vector<std::string>& output) {
  // Order matters to ffmpeg: the format, size and rate before "-i" describe the input, while "-t"
  // after it limits the output that follows. A width of 1280 and a height of 720 give "1280x720".
  std::vector<std::string> arguments = {executable,    "-nostdin",
                                        "-loglevel",   "error",
                                        "-f",          "x11grab",
                                        "-video_size", std::to_string(width) + "x" + std::to_string(height),
                                        "-framerate",  std::to_string(frames_per_second),
                                        "-i",          display_name,
                                        "-t",          std::to_string(length.count())};
  arguments.insert(arguments.end(), output.begin(), output.end());
  return arguments;
}

std::optional<ChildExit> run_ffmpeg_x11grab(const std::string& executable, const std::string& display_name, int width,
                                            int height, int frames_per_second, std::chrono::seconds length,
                                            const std::vector<std::string>& output, std::string& failure) {
  const auto arguments =
      ffmpeg_x11grab_arguments(executable, display_name, width, height, frames_per_second, length, output);
  ChildProcess ffmpeg;
  if (!ffmpeg.start(arguments)) {
    failure = "ffmpeg could not be started";
    return std::nullopt;
  }
  auto exit = ffmpeg.wait_for_exit();
  // A missing exit and a non-zero code both count as failure; on success `failure` is left
  // untouched.
  if (!exit || exit->exit_code != 0) {
    failure = "ffmpeg failed";
    return std::nullopt;
  }
  return exit;
}

}  // namespace vantorix::test_support
