#pragma once

#include "common/result.h"
#include "platform/image.h"
#include "platform/linux/bgra_frame.h"

#include <cstdint>

namespace vantorix::platform::linux {

// The frame as straight RGBA at `width` × `height` pixels (opaque): copied pixel for pixel when
// the sizes agree, else scaled. Fails when the converter cannot handle the sizes.
common::Result<Image> to_rgba_image(const BgraFrame& frame, std::uint32_t width, std::uint32_t height);

}  // namespace vantorix::platform::linux
