#pragma once

#include "common/result.h"
#include "platform/linux/bgra_frame.h"
#include "platform/linux/bgrx_to_yuv420.h"
#include "platform/linux/ffmpeg_handles.h"

#include <cstdint>

namespace vantorix::platform::linux {

// The encoder's picture size for an output size: H.264 in 4:2:0 has no odd widths or heights
// (its cropping works in steps of two), so an odd side gets one more pixel, a copy of its last
// row or column.
constexpr std::uint32_t coded_size(std::uint32_t size) { return size + (size & 1); }

// Turns grabbed frames into the encoder's pictures: BGRX in, YUV 4:2:0 out (BT.709, limited range)
// at the output size, in one pass over the frame. A frame of the output size goes through our own
// converter; one of another size through libswscale, which scales as it converts.
// Pictures come from a pool and go back to it when the encoder drops them. The converter keeps the
// last one, so that the next may be that one with only the changed parts converted anew.
// Thread rule: one thread at a time; the pictures it returns may travel to another thread.
class VideoFrameConverter {
 public:
  VideoFrameConverter(std::uint32_t width, std::uint32_t height);

  // A new picture of the whole frame.
  common::Result<Frame> convert(const BgraFrame& source);
  // A whole frame as above; parts (at the output size's coordinates, within it) are converted
  // over the last picture, and none give the last picture again. A picture handed out earlier
  // and still held elsewhere never changes: the parts then go to a copy. Fails when there is no
  // last picture.
  common::Result<Frame> convert(const FrameChanges& changes);

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  common::Result<Frame> new_picture();
  common::Result<void> scale(const BgraFrame& source, AVFrame& picture);
  Yuv420Planes planes_at(const AVFrame& picture, std::uint32_t x, std::uint32_t y) const;

  std::uint32_t width_;
  std::uint32_t height_;
  int luma_stride_;
  int chroma_stride_;
  BufferPool pool_;
  ScaleContext scale_;
  std::uint32_t scale_source_width_ = 0;
  std::uint32_t scale_source_height_ = 0;
  Frame last_;  // shares the pixels of the last picture handed out
};

}  // namespace vantorix::platform::linux
