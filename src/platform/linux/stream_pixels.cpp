/*
 * Converts 32-bit pixels of differing byte order, and works out which part of a stream to take and
 * how a picture fits the shape of a frame. stream_crop gives an area of the kind copy_as_bgrx
 * copies, and letterbox gives the placement that letterboxed carries out. Both pixel conversions
 * find their channels through places_of. Nothing is kept between calls; the caller supplies the
 * pixel buffers and the canvas.
 */
#include "platform/linux/stream_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vantorix::platform::linux {

namespace {

// Where blue, green and red sit among a pixel's four bytes.
struct ChannelPlaces {
  std::size_t blue, green, red;
};

constexpr ChannelPlaces places_of(PixelOrder order) {
  switch (order) {
    case PixelOrder::Bgrx:
      return {0, 1, 2};
    case PixelOrder::Rgbx:
      return {2, 1, 0};
    case PixelOrder::Xrgb:
      return {3, 2, 1};
    case PixelOrder::Xbgr:
      return {1, 2, 3};
  }
  return {0, 1, 2};
}

}  // namespace

void copy_as_bgrx(PixelOrder order, const std::uint8_t* source, std::size_t source_stride, const PixelArea& area,
                  BgraFrame target) {
  const std::size_t row_bytes = std::size_t(area.width) * 4;
  for (std::int32_t row = 0; row < area.height; ++row) {
    const std::uint8_t* from = source + std::size_t(area.y + row) * source_stride + std::size_t(area.x) * 4;
    std::uint8_t* to = target.pixels + std::size_t(row) * target.stride;
    // Whole rows can be copied, as the order already matches; the fourth byte then keeps the
    // source's value, where the loop below writes 0xff.
    if (order == PixelOrder::Bgrx) {
      std::memcpy(to, from, row_bytes);
      continue;
    }
    const ChannelPlaces places = places_of(order);
    for (std::int32_t column = 0; column < area.width; ++column, from += 4, to += 4) {
      to[0] = from[places.blue];
      to[1] = from[places.green];
      to[2] = from[places.red];
      to[3] = 0xff;
    }
  }
}

std::vector<std::uint32_t> premultiplied_argb(PixelOrder order, const std::uint8_t* pixels, std::size_t stride,
                                              std::uint32_t width, std::uint32_t height) {
  const ChannelPlaces places = places_of(order);
  const std::size_t alpha = order == PixelOrder::Xrgb || order == PixelOrder::Xbgr ? 0 : 3;
  std::vector<std::uint32_t> argb;
  argb.reserve(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* p = pixels + std::size_t{y} * stride;
    for (std::uint32_t x = 0; x < width; ++x, p += 4) {
      const std::uint32_t a = p[alpha];
      // Adding 127 rounds to the nearest: c = 3 with a = 128 gives (384 + 127) / 255 = 2, where
      // plain division gives 1.
      const auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      argb.push_back(a << 24 | premultiplied(p[places.red]) << 16 | premultiplied(p[places.green]) << 8 |
                     premultiplied(p[places.blue]));
    }
  }
  return argb;
}

std::optional<PixelArea> stream_crop(std::uint32_t stream_width, std::uint32_t stream_height, double display_width,
                                     double display_height, const std::optional<Rect>& source_rect) {
  const PixelArea stream{0, 0, static_cast<std::int32_t>(stream_width), static_cast<std::int32_t>(stream_height)};
  if (stream.is_empty()) return std::nullopt;
  if (!source_rect) return stream;
  if (!(display_width > 0) || !(display_height > 0)) return std::nullopt;
  const double scale_x = stream_width / display_width;
  const double scale_y = stream_height / display_height;
  // Edges round outwards: at scale 1.5 a rectangle from 1 to 2 covers 1.5 to 3 and takes the
  // pixels from 1 up to 3.
  const double left = std::floor(source_rect->x * scale_x);
  const double top = std::floor(source_rect->y * scale_y);
  const double right = std::ceil((source_rect->x + source_rect->width) * scale_x);
  const double bottom = std::ceil((source_rect->y + source_rect->height) * scale_y);
  // Must precede the clamp, since NaN passes through it and has no defined conversion to an
  // integer.
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
    return std::nullopt;
  const auto clamp = [](double value, std::int32_t most) {
    return static_cast<std::int32_t>(std::clamp(value, 0.0, double(most)));
  };
  const std::int32_t x = clamp(left, stream.width);
  const std::int32_t y = clamp(top, stream.height);
  // Edges are clamped, not sizes: left -10 and right 50 give x 0 and width 50.
  const PixelArea wanted{x, y, clamp(right, stream.width) - x, clamp(bottom, stream.height) - y};
  if (wanted.is_empty()) return std::nullopt;
  return wanted;
}

Letterbox letterbox(std::uint32_t width, std::uint32_t height, std::uint32_t frame_width, std::uint32_t frame_height) {
  Letterbox box{.width = width, .height = height, .x = 0, .y = 0};
  if (width == 0 || height == 0 || frame_width == 0 || frame_height == 0) return box;
  // Compares the two shapes by cross-multiplying, in 64 bits so that the products cannot overflow.
  // A 1000 × 500 picture for a 1920 × 1080 frame gives 1080000 against 960000, so the canvas grows
  // to a height of 563 (562.5 rounded) and the picture lies at y = 31.
  const std::uint64_t wide = std::uint64_t{width} * frame_height;
  const std::uint64_t tall = std::uint64_t{height} * frame_width;
  if (wide > tall) {
    box.height = static_cast<std::uint32_t>((wide + frame_width / 2) / frame_width);
  } else {
    box.width = static_cast<std::uint32_t>((tall + frame_height / 2) / frame_height);
  }
  box.width = std::max(box.width, width);
  box.height = std::max(box.height, height);
  // A single pixel of difference gets no bars: 1364 × 768 for 1920 × 1080 works out at width 1365
  // and keeps its own size.
  if (box.width - width <= 1 && box.height - height <= 1) return {.width = width, .height = height, .x = 0, .y = 0};
  box.x = (box.width - width) / 2;
  box.y = (box.height - height) / 2;
  return box;
}

BgraFrame letterboxed(const BgraFrame& picture, const Letterbox& box, std::vector<std::uint8_t>& canvas) {
  // The result still points at the caller's pixels here, and the canvas is untouched.
  if (box.width == picture.width && box.height == picture.height) return picture;
  const std::size_t stride = std::size_t{box.width} * 4;
  // Clears what an earlier call left. The returned frame points into this buffer, so it holds
  // until the canvas next changes.
  canvas.assign(stride * box.height, 0);
  for (std::uint32_t row = 0; row < picture.height; ++row) {
    std::memcpy(canvas.data() + (box.y + row) * stride + std::size_t{box.x} * 4, picture.pixels + row * picture.stride,
                std::size_t{picture.width} * 4);
  }
  return BgraFrame{.pixels = canvas.data(), .width = box.width, .height = box.height, .stride = stride};
}

}  // namespace vantorix::platform::linux
