/*
 * Builds the service objects that a Linux run works with and joins them with those the host hands
 * in. The HTTP client comes first, then the screen and input group, which is chosen by the kind of
 * session, and both are moved into the result with the host's pointers. If the client cannot be
 * made, or the portal path finds no data folder, the process ends here, so callers have no error
 * to handle. Two environment variables are read on the way: one for the desktop names, one for the
 * test host entries.
 */
#include "app/startup/platform_services.h"

#include "app/startup/fatal_stop.h"
#include "cloud/cloud.h"
#include "common/app_folders.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/curl_http_downloads.h"
#include "platform/linux/curl_updater.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/desktop_settings_application.h"
#include "platform/linux/ffmpeg_audio_conversion.h"
#include "platform/linux/ffmpeg_export_encoder.h"
#include "platform/linux/ffmpeg_media_files.h"
#include "platform/linux/ffmpeg_video_pictures.h"
#include "platform/linux/gio_trash.h"
#include "platform/linux/libsecret_store.h"
#include "platform/linux/portal_screen_capture.h"
#include "platform/linux/pulse_audio_inputs.h"
#include "platform/linux/running_executable.h"
#include "platform/linux/tesseract_image_recognizer.h"
#include "platform/linux/wayland_input_refusals.h"
#include "platform/linux/x11_input_monitoring.h"
#include "platform/linux/x11_key_events.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "platform/linux/x11_synthetic_input.h"
#include "transcription/whisper_engine.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::app {
namespace {

std::string current_desktops() {
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  // getenv gives null for an unset variable, and a std::string must not be built from null; unset
  // and empty therefore look the same to the caller.
  return desktops == nullptr ? std::string() : std::string(desktops);
}

// Tests serve public-looking names (an article's images at https://images.example.test) from
// 127.0.0.1: "host:port:address" entries separated by commas. A person's run has none.
std::vector<std::string> test_resolve_entries() {
  const char* value = std::getenv("VANTORIX_TEST_RESOLVE");
  std::vector<std::string> entries;
  std::string_view rest = value == nullptr ? std::string_view() : std::string_view(value);
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    // With no comma left, find gives npos and substr takes all of the rest. Empty pieces are
    // dropped, so "x,,y," gives the two entries "x" and "y".
    if (const auto entry = rest.substr(0, comma); !entry.empty()) entries.emplace_back(entry);
    // The npos case needs its own branch: npos + 1 wraps to 0, so substr would return the same
    // rest again and the loop would not end.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return entries;
}

// Where the desktop portal's screen-sharing permission is kept between runs.
constexpr std::string_view kScreenCastTokenFile = "screen-cast.token";

// The screen, the pointer and the input of the session: X11's where it shows every window,
// otherwise (a Wayland session) the desktop portal's screen sharing, with what Wayland refuses.
struct DesktopAccess {
  std::shared_ptr<platform::ScreenCapture> screen_capture;
  std::shared_ptr<platform::Pointer> pointer;
  std::shared_ptr<platform::InputMonitoring> input_monitoring;
  std::shared_ptr<platform::KeyEvents> key_events;
  std::shared_ptr<platform::SyntheticInput> synthetic_input;
};

DesktopAccess desktop_access() {
  if (!platform::linux::needs_desktop_portal()) {
    return {std::make_shared<platform::linux::X11ScreenCapture>(), std::make_shared<platform::linux::X11Pointer>(),
            std::make_shared<platform::linux::X11InputMonitoring>(), std::make_shared<platform::linux::X11KeyEvents>(),
            std::make_shared<platform::linux::X11SyntheticInput>()};
  }
  // Only the portal path needs the data folder, for its token file, so an X11 session does not
  // fail here when the folder cannot be found.
  auto data_dir = common::app_data_dir();
  if (!data_dir) fatal_stop(std::string(kBuildFailed) + ": " + data_dir.error().display());
  // One pointer object goes both to the screen capture and into the pointer field; with two
  // separate ones the capture would work with a pointer that the rest of the application does not
  // hold.
  auto pointer = std::make_shared<platform::linux::PortalPointer>();
  return {std::make_shared<platform::linux::PortalScreenCapture>(*data_dir / kScreenCastTokenFile, pointer), pointer,
          std::make_shared<platform::linux::WaylandInputMonitoring>(),
          std::make_shared<platform::linux::WaylandKeyEvents>(),
          std::make_shared<platform::linux::WaylandSyntheticInput>()};
}

}  // namespace

PlatformServices linux_platform_services(HostServices host) {
  auto http = platform::linux::CurlHttpClient::create(std::string(cloud::kUserAgent), test_resolve_entries());
  if (!http) fatal_stop(std::string(kBuildFailed) + ": " + http.error().display());
  DesktopAccess desktop = desktop_access();
  // The values follow the order in which PlatformServices declares its members, so a member added
  // or moved there must be matched here. The host's process launcher has no member of its own: it
  // goes into the settings application, together with the desktop names.
  PlatformServices services{std::make_shared<platform::linux::GioTrash>(),
                            std::move(desktop.screen_capture),
                            std::move(desktop.pointer),
                            std::move(desktop.input_monitoring),
                            std::move(host.dialogs),
                            std::move(host.global_shortcuts),
                            std::move(host.tray),
                            std::make_shared<platform::linux::FfmpegMediaFiles>(),
                            std::move(desktop.key_events),
                            std::move(host.clipboard),
                            std::make_shared<platform::linux::PulseAudioInputs>(),
                            std::make_shared<platform::linux::DesktopSettingsApplication>(
                                std::move(host.processes), current_desktops(), &platform::linux::is_program_on_path),
                            &platform::linux::CurlUpdater::create,
                            platform::linux::running_executable(),
                            &platform::linux::can_replace_executable,
                            std::make_shared<platform::linux::TesseractImageRecognizer>(),
                            std::make_shared<transcription::WhisperEngine>(),
                            std::make_shared<platform::linux::FfmpegAudioConversion>(),
                            std::make_shared<platform::linux::CurlHttpDownloads>(),
                            std::move(*http),
                            std::make_shared<platform::linux::LibsecretStore>(),
                            std::move(host.opener),
                            std::move(desktop.synthetic_input),
                            std::make_shared<platform::linux::AtspiAccessibility>()};
  // Set by name since write_png and recognize_text, declared between accessibility and these two,
  // keep their defaults here.
  services.export_encoders = std::make_shared<platform::linux::FfmpegExportEncoders>();
  services.video_pictures = std::make_shared<platform::linux::FfmpegVideoPictures>();
  return services;
}

}  // namespace vantorix::app
