#include "app/startup/platform_services.h"

#include "app/startup/fatal_stop.h"
#include "cloud/cloud.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/curl_http_client.h"
#include "platform/linux/curl_http_downloads.h"
#include "platform/linux/curl_updater.h"
#include "platform/linux/desktop_settings_application.h"
#include "platform/linux/ffmpeg_audio_conversion.h"
#include "platform/linux/ffmpeg_export_encoder.h"
#include "platform/linux/ffmpeg_media_files.h"
#include "platform/linux/ffmpeg_video_pictures.h"
#include "platform/linux/gio_trash.h"
#include "platform/linux/libsecret_store.h"
#include "platform/linux/pulse_audio_inputs.h"
#include "platform/linux/running_executable.h"
#include "platform/linux/tesseract_image_recognizer.h"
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
    if (const auto entry = rest.substr(0, comma); !entry.empty()) entries.emplace_back(entry);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return entries;
}

}  // namespace

PlatformServices linux_platform_services(HostServices host) {
  auto http = platform::linux::CurlHttpClient::create(std::string(cloud::kUserAgent), test_resolve_entries());
  if (!http) fatal_stop(std::string(kBuildFailed) + ": " + http.error().display());
  PlatformServices services{std::make_shared<platform::linux::GioTrash>(),
                            std::make_shared<platform::linux::X11ScreenCapture>(),
                            std::make_shared<platform::linux::X11Pointer>(),
                            std::make_shared<platform::linux::X11InputMonitoring>(),
                            std::move(host.dialogs),
                            std::move(host.global_shortcuts),
                            std::move(host.tray),
                            std::make_shared<platform::linux::FfmpegMediaFiles>(),
                            std::make_shared<platform::linux::X11KeyEvents>(),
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
                            std::make_shared<platform::linux::X11SyntheticInput>(),
                            std::make_shared<platform::linux::AtspiAccessibility>()};
  services.export_encoders = std::make_shared<platform::linux::FfmpegExportEncoders>();
  services.video_pictures = std::make_shared<platform::linux::FfmpegVideoPictures>();
  return services;
}

}  // namespace vantorix::app
