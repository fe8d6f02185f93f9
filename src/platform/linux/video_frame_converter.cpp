/*
 * Makes YUV 4:2:0 pictures for the encoder from whole frames or from changed parts. A whole frame
 * is converted into a pooled picture, directly or through scale, and last_ keeps a second
 * reference to the same buffer. Parts are then written over last_, in place if no one else holds
 * the buffer and into a copy otherwise. A whole frame must therefore be converted successfully
 * before parts can be.
 */
#include "platform/linux/video_frame_converter.h"

#include <cassert>
#include <cstring>
#include <variant>
#include <vector>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

constexpr int kRowAlignment = 64;

int aligned(std::uint32_t bytes) {
  // Rounds up to a multiple of 64: 1366 becomes 1408, and 1920 stays.
  return static_cast<int>((bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment);
}

// Fills the extra row and column of an odd-sized picture with copies of their neighbours, so the
// padding never shows as a coloured edge after scaling in a player.
void replicate_edges(AVFrame& frame, std::uint32_t width, std::uint32_t height) {
  // Only luma needs this: one chroma sample covers two pixels, so a width of 5 has 3 chroma
  // samples with or without the added column.
  std::uint8_t* luma = frame.data[0];
  const int stride = frame.linesize[0];
  if (width & 1) {
    for (std::uint32_t row = 0; row < height; ++row) luma[row * stride + width] = luma[row * stride + width - 1];
  }
  // Runs after the column step and copies the widened row, which fills the corner as well.
  if (height & 1) std::memcpy(luma + height * stride, luma + (height - 1) * stride, coded_size(width));
}

}  // namespace

// One pool buffer holds all three planes. For 1920x1080 that is 1920 * 1080 + 2 * 960 * 540 =
// 3110400 bytes plus FFmpeg's padding. The size uses the strides, so these must stay declared
// before pool_. A failed pool is reported by new_picture.
VideoFrameConverter::VideoFrameConverter(std::uint32_t width, std::uint32_t height)
    : width_(width),
      height_(height),
      luma_stride_(aligned(coded_size(width))),
      chroma_stride_(aligned(coded_size(width) / 2)),
      pool_(av_buffer_pool_init(static_cast<std::size_t>(luma_stride_) * coded_size(height) +
                                    2 * static_cast<std::size_t>(chroma_stride_) * (coded_size(height) / 2) +
                                    AV_INPUT_BUFFER_PADDING_SIZE,
                                nullptr)) {}

common::Result<Frame> VideoFrameConverter::new_picture() {
  if (!pool_) return AppError::message("out of memory for video frames");
  Frame picture(av_frame_alloc());
  if (!picture) return AppError::message("out of memory for video frames");
  // The frame owns this one reference; when the last one goes, the buffer returns to the pool. Its
  // pixels may be left over from an earlier picture, so callers must fill every plane.
  picture->buf[0] = av_buffer_pool_get(pool_.get());
  if (!picture->buf[0]) return AppError::message("out of memory for video frames");
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = static_cast<int>(coded_size(width_));
  picture->height = static_cast<int>(coded_size(height_));
  picture->color_range = AVCOL_RANGE_MPEG;
  picture->colorspace = AVCOL_SPC_BT709;
  picture->color_primaries = AVCOL_PRI_BT709;
  picture->color_trc = AVCOL_TRC_BT709;
  std::uint8_t* base = picture->buf[0]->data;
  picture->data[0] = base;
  picture->data[1] = base + static_cast<std::size_t>(luma_stride_) * coded_size(height_);
  picture->data[2] = picture->data[1] + static_cast<std::size_t>(chroma_stride_) * (coded_size(height_) / 2);
  picture->linesize[0] = luma_stride_;
  picture->linesize[1] = chroma_stride_;
  picture->linesize[2] = chroma_stride_;
  return picture;
}

// Both x and y must be even to fall on a chroma sample: (6, 4) gives luma column 6 of row 4 and
// chroma column 3 of row 2.
Yuv420Planes VideoFrameConverter::planes_at(const AVFrame& picture, std::uint32_t x, std::uint32_t y) const {
  const auto luma_stride = static_cast<std::size_t>(luma_stride_);
  const auto chroma_stride = static_cast<std::size_t>(chroma_stride_);
  return {.luma = picture.data[0] + y * luma_stride + x,
          .blue_difference = picture.data[1] + y / 2 * chroma_stride + x / 2,
          .red_difference = picture.data[2] + y / 2 * chroma_stride + x / 2,
          .luma_stride = luma_stride,
          .chroma_stride = chroma_stride};
}

common::Result<Frame> VideoFrameConverter::convert(const BgraFrame& source) {
  auto picture = new_picture();
  if (!picture) return picture.error();
  if (source.width == width_ && source.height == height_) {
    convert_bgrx_to_yuv420(source, planes_at(**picture, 0, 0));
  } else {
    auto scaled = scale(source, **picture);
    if (!scaled) return scaled.error();
  }
  replicate_edges(**picture, width_, height_);
  // Clones the reference, not the pixels. While the caller keeps its picture the buffer has two
  // owners and does not count as writable.
  last_.reset(av_frame_clone(picture->get()));
  if (!last_) return AppError::message("out of memory for video frames");
  return picture;
}

common::Result<Frame> VideoFrameConverter::convert(const FrameChanges& changes) {
  if (const auto* whole = std::get_if<BgraFrame>(&changes)) return convert(*whole);
  const auto& parts = std::get<std::vector<BgraPart>>(changes);
  if (!last_) return AppError::message("there is no picture to change");
  // Only the converter's own reference left: the encoder is done with the last picture.
  if (!parts.empty() && !av_buffer_is_writable(last_->buf[0])) {
    auto copy = new_picture();
    if (!copy) return copy.error();
    // One copy of the whole buffer is enough, because the pool's buffers share one size and plane
    // layout.
    std::memcpy((*copy)->buf[0]->data, last_->buf[0]->data, last_->buf[0]->size);
    last_ = std::move(*copy);
  }
  for (const BgraPart& part : parts) {
    assert(part.x % 2 == 0 && part.y % 2 == 0 && part.x + part.pixels.width <= width_ &&
           part.y + part.pixels.height <= height_);
    convert_bgrx_to_yuv420(part.pixels, planes_at(*last_, part.x, part.y));
  }
  // A part may have changed the last real row or column, which the padding repeats.
  if (!parts.empty()) replicate_edges(*last_, width_, height_);
  // The clone has its own frame fields, so a timestamp set on it does not reach last_.
  Frame next(av_frame_clone(last_.get()));
  if (!next) return AppError::message("out of memory for video frames");
  return next;
}

common::Result<void> VideoFrameConverter::scale(const BgraFrame& source, AVFrame& picture) {
  // The context is kept while the source size stays the same. The remembered size is updated only
  // after success, and a failure leaves scale_ empty, so the next call tries again.
  if (!scale_ || scale_source_width_ != source.width || scale_source_height_ != source.height) {
    scale_.reset(sws_getContext(static_cast<int>(source.width), static_cast<int>(source.height), AV_PIX_FMT_BGR0,
                                static_cast<int>(width_), static_cast<int>(height_), AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                nullptr, nullptr, nullptr));
    if (!scale_) return AppError::message("the colour converter cannot handle this frame size");
    // Full-range RGB in (1), limited-range BT.709 out (0), matching the tags set in new_picture.
    // Brightness is unchanged, and 1 << 16 is 1.0 for contrast and saturation.
    sws_setColorspaceDetails(scale_.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709),
                             0, 0, 1 << 16, 1 << 16);
    scale_source_width_ = source.width;
    scale_source_height_ = source.height;
  }
  const std::uint8_t* source_planes[1] = {source.pixels};
  const int source_strides[1] = {static_cast<int>(source.stride)};
  sws_scale(scale_.get(), source_planes, source_strides, 0, static_cast<int>(source.height), picture.data,
            picture.linesize);
  return {};
}

}  // namespace vantorix::platform::linux
