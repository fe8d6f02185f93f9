/*
 * Takes a still of one display by asking the desktop's portal for a picture of everything and
 * cutting out the wanted part. capture_still() does both steps for every still: the portal's
 * answer names a file, which is read, removed and decoded, and display_part() then crops the
 * decoded picture and brings it to the requested size. Nothing carries over from one still to the
 * next except the layout, display and settings given at construction.
 */
#include "platform/linux/portal_screenshot.h"

#include "common/remove_quietly.h"
#include "common/whole_file.h"
#include "platform/image_codecs.h"
#include "platform/linux/bgra_image.h"
#include "platform/linux/portal_bus.h"
#include "platform/linux/stream_pixels.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace vantorix::platform::linux {

namespace {

constexpr const char* kScreenshot = "org.freedesktop.portal.Screenshot";

PortalError failed(std::string why) { return PortalError{PortalFailure::Failed, std::move(why)}; }

}  // namespace

common::Result<Image, PortalError> take_portal_screenshot() {
  auto bus = PortalBus::open();
  if (!bus) return bus.error();
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "interactive", g_variant_new_boolean(FALSE));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(FALSE));
  // The @ in the format takes the finished options dictionary as it is and makes it the second
  // argument, after a string.
  auto results = (*bus)->request(
      kScreenshot, "Screenshot", &options, [](GVariant* finished) { return g_variant_new("(s@a{sv})", "", finished); },
      "take a screenshot");
  if (!results) return results.error();
  const gchar* uri = nullptr;
  // "&s" lends the string instead of copying it, so uri is valid only while results lives and must
  // not be freed.
  if (!g_variant_lookup(results->get(), "uri", "&s", &uri)) return failed("the desktop's portal gave no screenshot");
  // Null when the URI names no local file. Otherwise the string is newly allocated, so it is
  // copied into `file` and then freed.
  gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
  if (path == nullptr) return failed("the desktop's portal saved its screenshot where it cannot be read");
  const std::filesystem::path file(path);
  g_free(path);
  auto bytes = common::read_whole_file(file);
  // Removed before the read is checked and before decoding, so that neither failure leaves the
  // user's screen lying on disk by an early return.
  common::remove_quietly(file);
  if (!bytes) return failed(bytes.error().display());
  auto image = decode_image(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!image) return failed("the desktop's portal saved an unreadable screenshot (" + image.error().display() + ")");
  return std::move(*image);
}

common::Result<Image> display_part(const Image& desktop, const DisplayLayout& layout, const DisplayInfo& display,
                                   const StillSettings& settings) {
  if (settings.width == 0 || settings.height == 0) return common::AppError::message("the image would be empty");
  // Starting from the opposite extremes lets the first display set all four edges. Displays at x
  // -1920 (1920 wide) and x 0 (2560 wide) give left -1920 and right 2560, a span of 4480.
  double left = std::numeric_limits<double>::max();
  double top = std::numeric_limits<double>::max();
  double right = std::numeric_limits<double>::lowest();
  double bottom = std::numeric_limits<double>::lowest();
  for (const DisplayInfo& each : layout.displays) {
    left = std::min(left, each.bounds.x);
    top = std::min(top, each.bounds.y);
    right = std::max(right, each.bounds.x + each.bounds.width);
    bottom = std::max(bottom, each.bounds.y + each.bounds.height);
  }
  const Rect wanted = settings.source_rect.value_or(Rect{0, 0, display.bounds.width, display.bounds.height});
  // The wanted area counts from the display's corner, the picture from the corner of the bounding
  // box. With left at -1920, an area at 100 on the display at x 0 starts at 2020.
  const Rect in_desktop{display.bounds.x - left + wanted.x, display.bounds.y - top + wanted.y, wanted.width,
                        wanted.height};
  // The rectangle is in layout units but the crop is applied to the picture's pixels, so both the
  // picture's size and the layout's extent go in.
  const auto area = stream_crop(desktop.width, desktop.height, right - left, bottom - top, in_desktop);
  if (!area) return common::AppError::message("the area to capture lies outside the screen");
  std::vector<std::uint8_t> bgrx(std::size_t(area->width) * area->height * 4);
  const BgraFrame frame{bgrx.data(), static_cast<std::uint32_t>(area->width), static_cast<std::uint32_t>(area->height),
                        std::size_t(area->width) * 4};
  copy_as_bgrx(PixelOrder::Rgbx, desktop.rgba.data(), desktop.stride(), *area, frame);
  return to_rgba_image(frame, settings.width, settings.height);
}

common::Result<Image> PortalScreenshotStills::capture_still() {
  auto desktop = take_portal_screenshot();
  if (!desktop) return common::AppError::message(desktop.error().description);
  return display_part(*desktop, layout_, display_, settings_);
}

}  // namespace vantorix::platform::linux
