#pragma once

#include "platform/linux/portal_capture_stream.h"
#include "platform/linux/portal_pointer.h"
#include "platform/linux/portal_restore_token.h"
#include "platform/screen_capture.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

namespace vantorix::platform::linux {

// Why a window cannot be picked on Wayland.
inline constexpr std::string_view kNoWaylandWindows =
    "Wayland lets no application list or pick other applications' windows; record a display or an area of it "
    "instead";
// The one window entry where the portal can share windows: the application's name and its title.
inline constexpr std::string_view kWindowChooserName = "Window";
inline constexpr std::string_view kWindowChooserTitle = "Choose a window…";

// The screen-capture service on a Wayland desktop: the compositor's outputs for the displays, the
// desktop portal's ScreenCast for the pictures (the person allows it once in the portal's dialog;
// the restore token kept in `token_file` lets later captures go without asking), PipeWire for the
// frames, PulseAudio for the sound, FFmpeg for the files as on X11. Every stream and still source
// has a portal session of its own; a one-shot still opens one for its picture. Where the portal
// shares no stream, stills are taken through its Screenshot interface instead.
// What Wayland does not allow: no window list (where the portal can share windows, one entry
// stands for the window the person picks in the portal's chooser when the recording starts), no
// windows left out of a display's frames (the filter's exclusions show), and the display shared is
// the one the portal chose.
// Thread-safe.
class PortalScreenCapture final : public ScreenCapture {
 public:
  PortalScreenCapture(std::filesystem::path token_file, std::shared_ptr<PortalPointer> pointer,
                      PortalStreamOptions options = {});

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
  // Allowed once the person has allowed it in the portal's dialog and the portal kept that.
  bool has_capture_access() override;
  // Asks through the portal's dialog (which a kept permission skips).
  bool request_capture_access() override;
  std::int32_t own_process_id() const override;

 private:
  // The frames of a display's stream, with the person's permission.
  common::Result<std::unique_ptr<PortalScreenFrames>, PortalError> open_frames(const DisplayInfo& display,
                                                                               PortalScreenFrames::Options options,
                                                                               bool shows_cursor);
  // The frames of the window the person picks in the portal's chooser (asked each time).
  common::Result<std::unique_ptr<PortalScreenFrames>, PortalError> open_chosen_window_frames(
      PortalScreenFrames::Options options, bool shows_cursor);

  const PortalRestoreToken token_;
  // One session starts at a time: the portal's tokens are good for one start only, so each start
  // must read the token the one before it left.
  std::mutex starting_;
  const std::shared_ptr<PortalPointer> pointer_;
  const PortalStreamOptions options_;
};

}  // namespace vantorix::platform::linux
