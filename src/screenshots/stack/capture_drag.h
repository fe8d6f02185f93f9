#pragma once

#include "common/result.h"
#include "library/project/library.h"
#include "screenshots/stack/capture_stack.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace vantorix::screenshots {

inline constexpr std::string_view kFileNotReady = "That file is not ready";

// What a drag of a card out of the stack window carries.
struct CaptureDrag {
  std::filesystem::path file;
  std::vector<std::uint8_t> image_png;  // what follows the pointer
};

// The file of the card and its drag image (the screenshot's own picture, else the built-in icon).
// The card's path is checked again as the folder of its kind demands, since the recent captures
// come from a file: a screenshot must lie in the screenshot folder, anything else in the library.
// Errors: "That card is closed", "That file is not ready" (gone, no regular file, or a GIF still
// being made), the path checks', "The preview stack is unavailable".
// Thread-safe; blocks on the file (run it off the main thread).
common::Result<CaptureDrag> prepare_capture_drag(CaptureStack& stack, const std::filesystem::path& screenshot_folder,
                                                 const library::Library& library, std::string_view id);

}  // namespace vantorix::screenshots
