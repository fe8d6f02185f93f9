#include "platform/linux/leptonica_picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes: a decoded picture within the pixel limit, or a failure; never a crash, and never an
// allocation for the pixels of a picture over the limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int quiet = setMsgSeverity(L_SEVERITY_NONE);
  (void)quiet;
  auto picture = vantorix::platform::linux::decode_picture(std::span<const std::uint8_t>(data, size));
  if (picture) {
    const auto width = static_cast<std::uint64_t>(pixGetWidth(picture->get()));
    const auto height = static_cast<std::uint64_t>(pixGetHeight(picture->get()));
    if (width * height > vantorix::platform::kMaxRecognitionPixels) __builtin_trap();
    (void)vantorix::platform::linux::luminance_bytes(**picture);
  }
  return 0;
}
