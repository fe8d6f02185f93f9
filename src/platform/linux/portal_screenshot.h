#pragma once

#include "common/result.h"
#include "platform/image.h"
#include "platform/linux/portal_outcome.h"
#include "platform/screen_capture.h"

#include <utility>

namespace vantorix::platform::linux {

// One picture of the whole desktop through the portal's Screenshot interface, without its dialog
// where the portal allows: for desktops whose portal shares no screen stream. The portal saves
// the picture as a file, which is read and removed at once.
// Fails with Unavailable (no portal, or none that takes screenshots), Declined or Failed.
common::Result<Image, PortalError> take_portal_screenshot();

// The part of a whole-desktop picture that shows `settings.source_rect` of `display` (all of it
// when none), as RGBA at the settings' size. `layout` places the display within the picture,
// which spans the bounding box of all displays. Fails when the area lies outside the picture.
common::Result<Image> display_part(const Image& desktop, const DisplayLayout& layout, const DisplayInfo& display,
                                   const StillSettings& settings);

// Stills of a display where the portal shares no stream: a portal screenshot each.
// Thread rule: one thread at a time.
class PortalScreenshotStills final : public StillSource {
 public:
  PortalScreenshotStills(DisplayLayout layout, DisplayInfo display, StillSettings settings)
      : layout_(std::move(layout)), display_(display), settings_(std::move(settings)) {}

  common::Result<Image> capture_still() override;

 private:
  DisplayLayout layout_;
  DisplayInfo display_;
  StillSettings settings_;
};

}  // namespace vantorix::platform::linux
