#pragma once

#include "common/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The checks of one frame upload of the guide editor, made before any file or network work:
// headers, size and image type, in that order. Pure; thread-safe.
namespace vantorix::sop {

inline constexpr std::string_view kMissingGuideId = "Missing the guide id";
inline constexpr std::string_view kUnknownImageRole = "Unknown image role";
inline constexpr std::string_view kFrameTooLarge = "The frame is too large to upload";
inline constexpr std::string_view kFrameNotImage = "Frames must be PNG, JPEG or WebP images";
inline constexpr std::size_t kMaxFrameBytes = 41'943'040;

struct FrameImageType {
  std::string_view mime;
  std::string_view extension;
};

struct EditorFrameRequest {
  std::string sop_id;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  std::string role;  // "image" or "source"
  FrameImageType type;
};

struct FrameInput {
  // The header's value as received, or none when absent.
  std::function<std::optional<std::string>(std::string_view)> header;
  // None when the request body was not raw bytes.
  std::optional<std::string_view> bytes;
};

// The request read, or the first failure's sentence.
common::Result<EditorFrameRequest> read_frame_request(const FrameInput& input);

}  // namespace vantorix::sop
