#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kFileDropEvent = "file-drop";

// Where a drag of files from another application is: entering a window, moving over it, leaving
// it, or let go on it.
enum class FileDropPhase { Enter, Over, Leave, Drop };

struct FileDrop {
  FileDropPhase phase = FileDropPhase::Drop;
  // Local paths of the dragged files; a desktop may give them only with the drop.
  std::vector<std::string> paths;
};

// "enter", "over", "leave" and "drop", and back.
std::optional<FileDropPhase> parse_file_drop_phase(std::string_view name);
std::string_view file_drop_phase_name(FileDropPhase phase);

// Sends the window "file-drop" {type, paths}, to it alone. Main thread only.
void deliver_file_drop(Application& app, std::string_view label, const FileDrop& drop);

}  // namespace vantorix::app
