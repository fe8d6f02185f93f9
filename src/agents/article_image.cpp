/*
 * Finds an image's type and pixel size from its header bytes alone, without decoding it. The
 * leading bytes choose the MIME type, which then chooses the header layout to read. An unknown
 * type, a header cut short or a zero dimension gives no result.
 */
#include "agents/article_image.h"

#include <cstddef>

namespace vantorix::agents {
namespace {

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Bytes past the end read as 0, as the interface's reader does.
std::uint32_t byte_at(std::string_view b, std::size_t at) {
  // The cast stops sign extension where char is signed: 0xFF must read as 255, not 0xFFFFFFFF.
  return at < b.size() ? static_cast<std::uint8_t>(b[at]) : 0U;
}
std::uint32_t u16be(std::string_view b, std::size_t at) { return (byte_at(b, at) << 8) | byte_at(b, at + 1); }
std::uint32_t u16le(std::string_view b, std::size_t at) { return byte_at(b, at) | (byte_at(b, at + 1) << 8); }
std::uint32_t u24le(std::string_view b, std::size_t at) { return u16le(b, at) | (byte_at(b, at + 2) << 16); }
std::uint32_t u32be(std::string_view b, std::size_t at) { return (u16be(b, at) << 16) | u16be(b, at + 2); }
bool has_at(std::string_view b, std::size_t at, std::string_view text) {
  // substr throws when the offset lies past the end, so the bound is tested first.
  return at <= b.size() && b.substr(at).starts_with(text);
}

std::optional<std::string_view> mime_of(std::string_view b) {
  if (byte_at(b, 0) == 0x89 && has_at(b, 1, "PNG")) return "image/png";
  if (byte_at(b, 0) == 0xFF && byte_at(b, 1) == 0xD8 && byte_at(b, 2) == 0xFF) return "image/jpeg";
  if (has_at(b, 0, "RIFF") && has_at(b, 8, "WE")) return "image/webp";
  if (has_at(b, 0, "GIF")) return "image/gif";
  return std::nullopt;
}

std::optional<Size> jpeg_size(std::string_view b) {
  std::size_t at = 2;
  // The frame header's width ends at at + 8, so the bound keeps both dimensions inside the data.
  while (at + 8 < b.size()) {
    if (byte_at(b, at) != 0xFF) {
      ++at;
      continue;
    }
    const std::uint32_t marker = byte_at(b, at + 1);
    // Start-of-frame markers carry the size; 0xC4, 0xC8 and 0xCC share the range but do not.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      return Size{u16be(b, at + 7), u16be(b, at + 5)};
    }
    const bool standalone = marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
    // A segment's length counts its own two bytes but not the marker: length 16 moves 18. Even
    // length 0 moves 2, so the loop ends.
    at += standalone ? 2 : 2 + u16be(b, at + 2);
  }
  return std::nullopt;
}

std::optional<Size> webp_size(std::string_view b) {
  // The furthest field read below ends at byte 29.
  if (b.size() < 30) return std::nullopt;
  if (has_at(b, 12, "VP8X")) return Size{u24le(b, 24) + 1, u24le(b, 27) + 1};
  if (has_at(b, 12, "VP8L")) {
    const std::uint32_t b0 = byte_at(b, 21), b1 = byte_at(b, 22), b2 = byte_at(b, 23), b3 = byte_at(b, 24);
    // Both are 14-bit fields stored minus one. Bytes 2B C1 31 00 give 299 + 1 = 300 wide and 199 +
    // 1 = 200 high.
    return Size{1 + (((b1 & 63) << 8) | b0), 1 + (((b3 & 15) << 10) | (b2 << 2) | ((b1 & 192) >> 6))};
  }
  // The top two bits of each field hold a scaling hint, not size.
  if (has_at(b, 12, "VP8 ")) return Size{u16le(b, 26) & 0x3FFF, u16le(b, 28) & 0x3FFF};
  return std::nullopt;
}

std::optional<Size> size_of(std::string_view b, std::string_view mime) {
  // The length checks matter because missing bytes read as 0 and would pass for a wrong size.
  if (mime == "image/png") return b.size() >= 24 ? std::optional(Size{u32be(b, 16), u32be(b, 20)}) : std::nullopt;
  if (mime == "image/gif") return b.size() >= 10 ? std::optional(Size{u16le(b, 6), u16le(b, 8)}) : std::nullopt;
  if (mime == "image/webp") return webp_size(b);
  return jpeg_size(b);
}

}  // namespace

std::optional<ArticleImage> read_article_image(std::string_view bytes) {
  const auto mime = mime_of(bytes);
  if (!mime) return std::nullopt;
  const auto size = size_of(bytes, *mime);
  if (!size || size->width == 0 || size->height == 0) return std::nullopt;
  return ArticleImage{*mime, size->width, size->height};
}

}  // namespace vantorix::agents
