/*
 * Gives a step its picture on the worker thread, starting from the frame that came with the event
 * or from a fresh screenshot. The image may be cropped to the window, its geometry is stored in
 * the step, and the pixels go to the encoder, which writes the file. Image and bounds are always
 * changed together, since the pixel ratio and the relative click position are both worked out from
 * them. The step is found by its asset id each time, as it may be deleted while the image is being
 * made.
 */
#include "sop/session/step_frame.h"

#include "screenshots/capture/screenshot_capture.h"
#include "settings/capture_source.h"
#include "sop/file/asset_path.h"
#include "sop/session/sop_services.h"
#include "sop/steps/shot_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vantorix::sop {

namespace {

// The smallest crop worth making, in pixels either way.
constexpr double kMinimumCropPixels = 16;

// An image together with the desktop rectangle it shows. The bounds are in the same units as the
// click point, not in pixels; the scale serves as the pixel ratio when the bounds have no width.
struct StepImage {
  platform::Image image;
  platform::Rect bounds;
  double scale = 1;
  std::uint32_t display_id = 0;
  std::uint64_t frame_age_ms = 0;
};

// A frame can be newer than the click, which makes the difference negative; cast to unsigned it
// would become a huge number. A frame 3 ms after the click gives 0, and 1.9 ms is cut to 1.
std::uint64_t whole_ms(Clock::duration d) {
  return d.count() <= 0 ? 0
                        : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// Picks the display under the point, else the main one, else the first in the layout, so a point
// between displays still gets a picture. The age is 0 because the image is taken now, after the
// click.
common::Result<StepImage> fallback_image(const SopServices& services, double px, double py) {
  const platform::DisplayLayout layout = services.capture->display_layout();
  std::optional<platform::DisplayInfo> display;
  for (const platform::DisplayInfo& d : layout.displays) {
    if (d.bounds.contains(platform::Point{px, py})) {
      display = d;
      break;
    }
  }
  if (!display) {
    for (const platform::DisplayInfo& d : layout.displays) {
      if (layout.main_display_id == d.id) display = d;
    }
  }
  if (!display && !layout.displays.empty()) display = layout.displays.front();
  if (!display) return common::AppError::message("No display to record");
  auto image = screenshots::capture_screenshot_image(*services.capture, *services.pointer,
                                                     settings::CaptureSource{settings::DisplayTarget{display->id}});
  if (!image) return image.error();
  return StepImage{std::move(*image), display->bounds, std::max(1.0, display->pixel_scale), display->id, 0};
}

StepImage frame_image(const DisplayFrame& frame, Clock::time_point click_time) {
  return StepImage{platform::rgba_of(*frame.picture), frame.bounds, frame.scale, frame.display_id,
                   whole_ms(click_time - frame.at)};
}

// Cuts the image to the part of the window on this display. Whenever the crop cannot be made, the
// shot stays whole and its bounds untouched: the point lies outside the window, window and display
// do not overlap, or the result would be under 16 pixels either way.
void crop_to_window(StepImage& shot, double ratio, const platform::Rect& window, double px, double py) {
  if (!window.contains(platform::Point{px, py})) return;
  auto visible = intersect_rect(window, shot.bounds);
  if (!visible) return;
  const auto pixels = [&](double v) { return std::max(0.0, std::round(ratio * v)); };
  const double x0 = pixels(visible->x - shot.bounds.x);
  const double y0 = pixels(visible->y - shot.bounds.y);
  const double cw = pixels(visible->width);
  const double ch = pixels(visible->height);
  const double width = shot.image.width;
  const double height = shot.image.height;
  if (!(x0 < width) || !(y0 < height) || cw < kMinimumCropPixels || ch < kMinimumCropPixels) return;
  const auto x = static_cast<std::uint32_t>(x0);
  const auto y = static_cast<std::uint32_t>(y0);
  // Start and size are rounded separately and can together pass the edge. For an 18 pixel image of
  // 12 units (ratio 1.5), a window part starting at 1 and 11 wide gives start 2 and size 17,
  // ending at 19; the limit cuts the size to 16. Without it the copy would read beyond the row.
  const auto w = static_cast<std::uint32_t>(std::min(cw, width - x0));
  const auto h = static_cast<std::uint32_t>(std::min(ch, height - y0));
  platform::Image cropped{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)};
  for (std::uint32_t row = 0; row < h; ++row) {
    // The source row is found by the image's own stride, while the crop is packed at four bytes
    // per pixel with no padding.
    std::memcpy(cropped.rgba.data() + std::size_t{row} * w * 4,
                shot.image.rgba.data() + (std::size_t{y} + row) * shot.image.stride() + std::size_t{x} * 4,
                std::size_t{w} * 4);
  }
  shot.image = std::move(cropped);
  shot.bounds = *visible;
}

}  // namespace

void grab_step_frame(SessionShared& shared, const std::string& asset_id, std::optional<DisplayFrame> frame,
                     Clock::time_point click_time, double px, double py, std::optional<platform::Rect> window,
                     FrameChannel& encoder) {
  const SopServices& services = *shared.services;
  common::Result<StepImage> source = frame && frame->picture
                                         ? common::Result<StepImage>(frame_image(*frame, click_time))
                                         : fallback_image(services, px, py);
  // The pixels have been copied out, so the frame is let go before the crop and the locks.
  frame.reset();
  if (!source) {
    std::fprintf(stderr, "[sop] no screenshot for step %s: %s\n", asset_id.c_str(), source.error().display().c_str());
    return;
  }
  StepImage shot = std::move(*source);
  const std::uint64_t latency = whole_ms(services.now() - click_time);
  // Measured from the real image rather than taken from the reported scale: 2880 pixels over 1440
  // units give 2. It has to be computed before the crop, which uses it.
  const double ratio = shot.bounds.width > 0 ? shot.image.width / shot.bounds.width : shot.scale;
  if (shared.settings.screenshot == settings::SopScreenshot::Window && window)
    crop_to_window(shot, ratio, *window, px, py);

  {
    auto steps = shared.steps.lock();
    if (!steps.is_poisoned()) {
      // No match means the step was deleted meanwhile. The request is still sent, and the encoder
      // drops it by the same lookup.
      if (StepRecord* step = find_step_by_id(steps->steps, asset_id)) {
        step->screenshot = StepShot{asset_id,         shot.bounds,      ratio, shot.frame_age_ms, shot.display_id,
                                    shot.image.width, shot.image.height};
      }
    }
  }
  {
    auto latency_samples = shared.latency.lock();
    if (!latency_samples.is_poisoned()) {
      latency_samples->frame.push_back(latency);
      latency_samples->frame_age.push_back(shot.frame_age_ms);
    }
  }
  FrameRequest request;
  // Position and inside test use the bounds after the crop: a click at x 300 in bounds starting at
  // 100 and 800 wide gives 0.25. A point outside yields values beyond 0 to 1, so point_inside must
  // be checked before they are used.
  request.point_inside = shot.bounds.contains(platform::Point{px, py});
  request.relative_x = (px - shot.bounds.x) / shot.bounds.width;
  request.relative_y = (py - shot.bounds.y) / shot.bounds.height;
  request.asset_id = asset_id;
  request.path = shared.draft_folder / kAssetsFolderName / (asset_id + ".png");
  request.width = shot.image.width;
  request.height = shot.image.height;
  request.pixels = std::move(shot.image.rgba);
  request.click_time = click_time;
  request.bounds_width = shot.bounds.width;
  request.bounds_height = shot.bounds.height;
  encoder.push(std::move(request));  // dropped when the encoder is gone
}

}  // namespace vantorix::sop
