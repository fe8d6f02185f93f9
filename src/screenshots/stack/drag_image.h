#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The picture that follows the pointer while a card's file is dragged out of the stack window.
namespace vantorix::screenshots {

inline constexpr std::uint32_t kDragImageSide = 160;

// A small RGBA PNG of a PNG file: at most 160 pixels on its longer side, sampled by nearest
// neighbour; none when the file does not open or decode. Blocks on the file.
std::optional<std::vector<std::uint8_t>> drag_image_png(const std::filesystem::path& file);

// The built-in 64 × 64 RGBA PNG of a file, for cards without a picture of their own.
std::vector<std::uint8_t> drag_icon_png();

}  // namespace vantorix::screenshots
