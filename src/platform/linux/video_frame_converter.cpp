#include "platform/linux/video_frame_converter.h"

#include "platform/linux/bgrx_to_yuv420.h"

#include <cstring>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

constexpr int kRowAlignment = 64;

int aligned(std::uint32_t bytes) {
  return static_cast<int>((bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment);
}

// Fills the extra row and column of an odd-sized picture with copies of their neighbours, so the
// padding never shows as a coloured edge after scaling in a player.
void replicate_edges(AVFrame& frame, std::uint32_t width, std::uint32_t height) {
  std::uint8_t* luma = frame.data[0];
  const int stride = frame.linesize[0];
  if (width & 1) {
    for (std::uint32_t row = 0; row < height; ++row) luma[row * stride + width] = luma[row * stride + width - 1];
  }
  if (height & 1) std::memcpy(luma + height * stride, luma + (height - 1) * stride, coded_size(width));
}

}  // namespace

VideoFrameConverter::VideoFrameConverter(std::uint32_t width, std::uint32_t height)
    : width_(width),
      height_(height),
      luma_stride_(aligned(coded_size(width))),
      chroma_stride_(aligned(coded_size(width) / 2)),
      pool_(av_buffer_pool_init(static_cast<std::size_t>(luma_stride_) * coded_size(height) +
                                    2 * static_cast<std::size_t>(chroma_stride_) * (coded_size(height) / 2) +
                                    AV_INPUT_BUFFER_PADDING_SIZE,
                                nullptr)) {}

common::Result<Frame> VideoFrameConverter::convert(const BgraFrame& source) {
  if (!pool_) return AppError::message("out of memory for video frames");
  Frame picture(av_frame_alloc());
  if (!picture) return AppError::message("out of memory for video frames");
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

  if (source.width == width_ && source.height == height_) {
    convert_bgrx_to_yuv420(source, {.luma = picture->data[0],
                                    .blue_difference = picture->data[1],
                                    .red_difference = picture->data[2],
                                    .luma_stride = static_cast<std::size_t>(luma_stride_),
                                    .chroma_stride = static_cast<std::size_t>(chroma_stride_)});
  } else {
    auto scaled = scale(source, *picture);
    if (!scaled) return scaled.error();
  }
  replicate_edges(*picture, width_, height_);
  return picture;
}

common::Result<void> VideoFrameConverter::scale(const BgraFrame& source, AVFrame& picture) {
  if (!scale_ || scale_source_width_ != source.width || scale_source_height_ != source.height) {
    scale_.reset(sws_getContext(static_cast<int>(source.width), static_cast<int>(source.height), AV_PIX_FMT_BGR0,
                                static_cast<int>(width_), static_cast<int>(height_), AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                nullptr, nullptr, nullptr));
    if (!scale_) return AppError::message("the colour converter cannot handle this frame size");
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
