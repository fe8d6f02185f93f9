#pragma once

#include "common/result.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_frame_source.h"
#include "platform/screen_capture.h"

#include <memory>
#include <string>

namespace vantorix::platform::linux {

// Stills of one content filter on a connection of their own, grabbed through the shared-memory
// segment that the first still sets up and every later one reuses, without the pointer, converted
// to RGBA at the prepared size.
// Thread rule: one thread at a time.
class X11StillSource final : public StillSource {
 public:
  // Fails when the server cannot be reached, the content is gone or the size is empty.
  static common::Result<std::unique_ptr<X11StillSource>> open(const std::string& display_name,
                                                              const ContentFilter& filter,
                                                              const StillSettings& settings);

  common::Result<Image> capture_still() override;

 private:
  X11StillSource(std::unique_ptr<X11Connection> connection, const StillSettings& settings)
      : connection_(std::move(connection)), settings_(settings) {}

  // Kept at one address: the frame source refers to it.
  std::unique_ptr<X11Connection> connection_;
  std::optional<X11FrameSource> frames_;
  StillSettings settings_;
};

}  // namespace vantorix::platform::linux
