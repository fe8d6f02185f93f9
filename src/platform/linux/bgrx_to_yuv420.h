#pragma once

#include "platform/linux/bgra_frame.h"

#include <cstddef>
#include <cstdint>

namespace vantorix::platform::linux {

// Where a YUV 4:2:0 picture's planes lie: luma at full size, each chroma plane at half the width
// and height (rounded up). Non-owning.
struct Yuv420Planes {
  std::uint8_t* luma = nullptr;
  std::uint8_t* blue_difference = nullptr;  // U
  std::uint8_t* red_difference = nullptr;   // V
  std::size_t luma_stride = 0;
  std::size_t chroma_stride = 0;
};

// Converts a BGRX frame into YUV 4:2:0 of the same size (BT.709, limited range) in one pass over
// the source: each pair of rows gives two rows of luma and one row of each chroma plane, whose
// samples come from the mean of 2 × 2 pixels. An odd last row or column counts twice in its
// chroma. Uses AVX2 where the processor has it; the result is the same to the bit without.
// Thread-safe: it keeps no state.
void convert_bgrx_to_yuv420(const BgraFrame& source, const Yuv420Planes& target);

}  // namespace vantorix::platform::linux
