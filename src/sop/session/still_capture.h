#pragma once

#include "common/result.h"
#include "platform/image.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "settings/capture_source.h"

// Single screenshots of a capture source as RGBA pixels: prepared once, taken any number of times
// with the same filter and size.
namespace vantorix::sop {

struct PreparedStill {
  platform::ContentFilter filter;
  platform::StillSettings settings;
};

// The source's filter and pixel size, without the cursor, and without a window's shadow. Fails
// with the sentence of resolving the source ("No display to record", …).
// Blocks: call it off the main thread.
common::Result<PreparedStill> prepare_still_capture(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                                    const settings::CaptureSource& source);
// One still; "The screenshot failed: {}" with the service's reason.
common::Result<platform::Image> capture_still_rgba(platform::ScreenCapture& capture, const PreparedStill& still);

}  // namespace vantorix::sop
