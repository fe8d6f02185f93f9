#pragma once

#include "common/result.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "screenshots/saved_screenshot.h"
#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_desktop.h"
#include "settings/capture_source.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorix::screenshots {

// `take_screenshot`: the still of the source as a new PNG in the screenshot folder (created with
// its parents when missing), named after `name` without ever replacing or writing through another
// file, then its card on the capture stack. A PNG whose write failed is removed; one whose card
// could not be shown stays. Errors: a File error, the capture's, the PNG writer's and the card's.
// Blocks: run it on the blocking pool.
common::Result<SavedScreenshot> take_screenshot(const std::filesystem::path& folder, CaptureStack& stack,
                                                StackDesktop& desktop,
                                                const std::optional<settings::CaptureSource>& source,
                                                std::string_view name);

}  // namespace vantorix::screenshots
