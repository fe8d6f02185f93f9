#pragma once

#include "platform/image_recognition.h"
#include "settings/text_recognition_result.h"

namespace vantorix::screenshots {

// A recogniser's rectangle (bottom-left origin) as fractions from the top-left corner: the top
// edge is 1 − y − height of the raw values; then each of x, top, width and height on its own
// becomes 0 when it is not finite and is clamped to 0..1 otherwise. The four are not fitted to
// each other, so x + width may pass 1. Any thread.
settings::TextBox to_normalized_box(const platform::RecognitionRect& rect);

}  // namespace vantorix::screenshots
