#pragma once

#include "common/result.h"
#include "platform/image.h"
#include "platform/image_codecs.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "settings/capture_source.h"

#include <filesystem>
#include <optional>

// One still of a display, a window or an area, without the cursor and without this
// application's windows, at the source's size in pixels.
namespace vantorix::screenshots {

inline constexpr std::string_view kScreenshotFailed = "The screenshot failed: ";

// What a still of the source is taken with: its filter and its size in pixels, without the cursor.
struct StillRequest {
  platform::ContentFilter filter;
  platform::StillSettings settings;
};

// Resolves the source (none: the display under the pointer, else the main display) for stills.
// Errors: those of resolve_capture_source, unchanged.
// Blocks: run it on the blocking pool.
common::Result<StillRequest> resolve_still(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                           const std::optional<settings::CaptureSource>& source);

// The still of the source (none: the display under the pointer, else the main display). Errors:
// those of resolve_capture_source, unchanged, and "The screenshot failed: {}".
// Blocks: run it on the blocking pool.
common::Result<platform::Image> capture_screenshot_image(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                                         const std::optional<settings::CaptureSource>& source);

// The still written as a PNG at `path`, a new file created exclusively (a file or a link already
// there is a File error, and nothing is written through it); answers the image's size. A file
// whose write failed is removed again. Errors: those of capture_screenshot_image, File errors and
// the PNG writer's.
// Blocks: run it on the blocking pool.
common::Result<platform::ImageSize> capture_screenshot_file(platform::ScreenCapture& capture,
                                                            platform::Pointer& pointer,
                                                            const std::optional<settings::CaptureSource>& source,
                                                            const std::filesystem::path& path);

}  // namespace vantorix::screenshots
