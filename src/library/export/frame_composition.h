#pragma once

#include "common/json/record.h"
#include "platform/video_pictures.h"

#include <cstdint>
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
// shows only where every clip covers.
struct PicturePlacement {
  ExportRect picture;
  std::vector<ExportClip> clips;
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
                                        json::defaulted("clips", &PicturePlacement::clips));
}

// Draws `picture` as placed over `frame`: packed BT.709 YUV 4:2:0 planes (Y, then U and V of half
// the width and height) of an even width × height, holding what lies beneath. Sampled bilinearly;
// a placement that leaves the frame, or a picture of no size, draws what lands inside or nothing.
void place_picture(std::span<std::uint8_t> frame, std::uint32_t width, std::uint32_t height,
                   const platform::Yuv420View& picture, const PicturePlacement& placement);

}  // namespace vantorix::library
