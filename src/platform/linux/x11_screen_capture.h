#pragma once

#include "platform/linux/x11_capture_stream.h"
#include "platform/screen_capture.h"

namespace vantorix::platform::linux {

// The screen-capture service on an X11 desktop: RandR for the displays, the window manager's
// client list for the windows, SHM for grabs and DAMAGE for what changed since the last one,
// Composite for single windows, XFixes for the pointer drawn into frames, PulseAudio for the
// microphone and the system's sound, FFmpeg (libx264 and AAC in MP4) for the files. One point is
// one pixel.
// Every call opens its own connection to the X server, so calls share nothing; a still source
// keeps its own for all its stills.
// Thread-safe.
class X11ScreenCapture final : public ScreenCapture {
 public:
  explicit X11ScreenCapture(X11StreamOptions options = {});

  DisplayLayout display_layout() override;
  common::Result<ShareableContent> shareable_content() override;
  common::Result<ContentFilter> display_filter(const DisplayContent& content) override;
  common::Result<ContentFilter> window_filter(const WindowContent& content) override;
  common::Result<std::unique_ptr<CaptureStream>, StreamError> create_stream(const ContentFilter& filter,
                                                                            const StreamSettings& settings) override;
  common::Result<Image> capture_image(const ContentFilter& filter, const StillSettings& settings) override;
  common::Result<std::unique_ptr<StillSource>> prepare_still_source(const ContentFilter& filter,
                                                                    const StillSettings& settings) override;
  common::Result<std::unique_ptr<DisplayFrameStream>> create_frame_stream(const ContentFilter& filter,
                                                                          std::uint32_t max_frames_per_second) override;
  std::optional<std::chrono::duration<double>> media_duration(const std::filesystem::path& file) override;
  bool has_capture_access() override;
  bool request_capture_access() override;
  std::int32_t own_process_id() const override;

 private:
  const X11StreamOptions options_;
};

}  // namespace vantorix::platform::linux
