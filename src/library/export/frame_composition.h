#pragma once

#include "common/json/record.h"
#include "platform/video_pictures.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Frames of an export composed in the core: the recording's picture, zoomed, panned and cropped,
// placed over a layer the interface drew beneath it. The geometry is the interface's: the same
// rectangles and rounded clips its canvas draws the picture with, in pixels of the output frame.
namespace vantorix::library {

namespace json = common::json;

struct ExportRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// A rectangle with rounded corners of `radius` (0: square); it is clipped to at its edges with
// one pixel of smoothing, as a canvas clips.
struct ExportClip {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double radius = 0;
};

// Where a frame shows the recording's picture: the whole picture is drawn into `picture`, and it
// shows only where every clip covers. A mirrored picture is flipped left to right about the middle
// of `picture`, as a camera shows its user.
struct PicturePlacement {
  ExportRect picture;
  std::vector<ExportClip> clips;
  bool mirrored = false;
};

constexpr auto json_record(json::Tag<ExportRect>) {
  return json::record<ExportRect>("ExportRect", json::required("x", &ExportRect::x),
                                  json::required("y", &ExportRect::y), json::required("width", &ExportRect::width),
                                  json::required("height", &ExportRect::height));
}

constexpr auto json_record(json::Tag<ExportClip>) {
  return json::record<ExportClip>("ExportClip", json::required("x", &ExportClip::x),
                                  json::required("y", &ExportClip::y), json::required("width", &ExportClip::width),
                                  json::required("height", &ExportClip::height),
                                  json::defaulted("radius", &ExportClip::radius));
}

constexpr auto json_record(json::Tag<PicturePlacement>) {
  return json::record<PicturePlacement>("PicturePlacement", json::required("picture", &PicturePlacement::picture),
                                        json::defaulted("clips", &PicturePlacement::clips),
                                        json::defaulted("mirrored", &PicturePlacement::mirrored));
}

// What the interface drew over the picture (texts, captions, shapes), kept as YUV with coverage so
// that it blends over every frame it lies on: a rectangle of the frame, aligned to whole chroma
// samples, with luma and alpha at full size and chroma and its mean alpha at half.
struct OverlayLayer {
  std::uint32_t x = 0;  // even
  std::uint32_t y = 0;  // even
  std::uint32_t width = 0;  // even
  std::uint32_t height = 0;  // even
  std::vector<std::uint8_t> luma;
  std::vector<std::uint8_t> luma_alpha;
  std::vector<std::uint8_t> blue_difference;
  std::vector<std::uint8_t> red_difference;
  std::vector<std::uint8_t> chroma_alpha;
};

// The overlay of RGBA pixels (straight alpha, rows of `width` × 4 bytes) drawn at (x, y) of a frame
// of `frame_width` × `frame_height`; what lies outside the frame is left out. Null when `rgba` is
// not `width` × `height` pixels.
std::optional<OverlayLayer> overlay_from_rgba(std::span<const std::uint8_t> rgba, std::uint32_t x, std::uint32_t y,
                                              std::uint32_t width, std::uint32_t height, std::uint32_t frame_width,
                                              std::uint32_t frame_height);

// Blends the overlay over `frame` (packed YUV 4:2:0 of width × height) as a canvas draws it.
void blend_overlay(std::span<std::uint8_t> frame, std::uint32_t width, std::uint32_t height, const OverlayLayer& overlay);

// Draws `picture` as placed over `frame`: packed BT.709 YUV 4:2:0 planes (Y, then U and V of half
// the width and height) of an even width × height, holding what lies beneath. Sampled bilinearly;
// a placement that leaves the frame, or a picture of no size, draws what lands inside or nothing.
void place_picture(std::span<std::uint8_t> frame, std::uint32_t width, std::uint32_t height,
                   const platform::Yuv420View& picture, const PicturePlacement& placement);

}  // namespace vantorix::library
