/*
 * Makes the PNG shown under the pointer during a drag, either a reduced copy of a picture file or
 * a drawn sheet of paper. Both ways fill an RGBA image in memory and pass it to encode_rgba().
 * Trouble in reading or decoding yields no picture rather than an error, which lets the caller
 * fall back on the icon.
 */
#include "screenshots/stack/drag_image.h"

#include "common/whole_file.h"
#include "platform/image_codecs.h"

#include <algorithm>
#include <span>

namespace vantorix::screenshots {

namespace {

constexpr std::uint32_t kIconSide = 64;
// The most a drag image's source file may hold; a larger PNG is no screenshot of a display.
constexpr std::size_t kMaxSourceBytes = 512ull * 1024 * 1024;

std::optional<std::vector<std::uint8_t>> encode_rgba(const platform::Image& image) {
  std::vector<std::uint8_t> png;
  const platform::PngEncoding encoding{.colour = platform::PngEncoding::Colour::Rgba};
  auto encoded = platform::encode_png(image.width, image.height, image.rgba, image.stride(), encoding,
                                      [&](std::span<const std::uint8_t> bytes) {
                                        png.insert(png.end(), bytes.begin(), bytes.end());
                                        return true;
                                      });
  if (!encoded) return std::nullopt;
  return png;
}

// Both sides are scaled by the same longest side to keep the proportions: 3200 × 2000 becomes 160
// × 100. A 10000 × 20 strip would round down to a height of 0, so it is held to 1.
std::uint32_t scaled_side(std::uint32_t side, std::uint32_t longest) {
  if (longest <= kDragImageSide) return std::max(side, 1u);
  return std::max(static_cast<std::uint32_t>(std::uint64_t{side} * kDragImageSide / longest), 1u);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> drag_image_png(const std::filesystem::path& file) {
  auto bytes = common::read_whole_file_within(file, kMaxSourceBytes);
  if (!bytes || !*bytes) return std::nullopt;
  const std::string& text = **bytes;
  auto png = platform::decode_png(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (!png || png->channels < 1 || png->channels > 4) return std::nullopt;
  const std::uint32_t longest = std::max(png->width, png->height);
  platform::Image image;
  image.width = scaled_side(png->width, longest);
  image.height = scaled_side(png->height, longest);
  image.rgba.resize(image.stride() * image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    // Multiplying first, in 64 bits, avoids both early rounding and overflow; rounding down keeps
    // the index inside the source, as row 99 of 100 reads row 990 of 1000.
    const std::uint32_t source_y = static_cast<std::uint32_t>(std::uint64_t{y} * png->height / image.height);
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint32_t source_x = static_cast<std::uint32_t>(std::uint64_t{x} * png->width / image.width);
      const std::uint8_t* in_pixel =
          png->pixels.data() + (std::size_t{source_y} * png->width + source_x) * png->channels;
      std::uint8_t* out = image.rgba.data() + (std::size_t{y} * image.width + x) * 4;
      // One or two channels mean grey, with alpha second; three or four mean RGB, with alpha
      // fourth.
      const bool is_grey = png->channels <= 2;
      out[0] = in_pixel[0];
      out[1] = is_grey ? in_pixel[0] : in_pixel[1];
      out[2] = is_grey ? in_pixel[0] : in_pixel[2];
      out[3] = png->channels == 2 ? in_pixel[1] : png->channels == 4 ? in_pixel[3] : 255;
    }
  }
  return encode_rgba(image);
}

std::vector<std::uint8_t> drag_icon_png() {
  // A sheet of paper with a folded corner: white with a grey edge on a clear ground.
  platform::Image icon{.width = kIconSide, .height = kIconSide, .rgba = {}};
  // Zero alpha leaves the ground around the sheet transparent.
  icon.rgba.assign(icon.stride() * kIconSide, 0);
  constexpr std::uint32_t kLeft = 12, kRight = 52, kTop = 6, kBottom = 58, kFold = 14;
  for (std::uint32_t y = kTop; y < kBottom; ++y) {
    for (std::uint32_t x = kLeft; x < kRight; ++x) {
      // In the top row columns 39 to 51 are cut and 38 is edge; each row down moves the fold one
      // column right, until row 20 cuts nothing. The min() stops the unsigned subtraction from
      // wrapping.
      if (x - kLeft + (kFold - std::min(kFold, y - kTop)) > kRight - kLeft) continue;  // cut corner
      const bool is_edge = x == kLeft || x == kRight - 1 || y == kTop || y == kBottom - 1 ||
                           x - kLeft + (kFold - std::min(kFold, y - kTop)) == kRight - kLeft;
      std::uint8_t* pixel = icon.rgba.data() + (std::size_t{y} * kIconSide + x) * 4;
      const std::uint8_t shade = is_edge ? 120 : 250;
      pixel[0] = pixel[1] = pixel[2] = shade;
      pixel[3] = 255;
    }
  }
  return *encode_rgba(icon);
}

}  // namespace vantorix::screenshots
