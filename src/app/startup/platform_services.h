#pragma once

#include "platform/accessibility.h"
#include "platform/audio_conversion.h"
#include "platform/audio_inputs.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/global_shortcuts.h"
#include "platform/http_client.h"
#include "platform/http_download.h"
#include "platform/image_recognition.h"
#include "platform/input_monitoring.h"
#include "platform/key_events.h"
#include "platform/export_encoder.h"
#include "platform/media_files.h"
#include "platform/opener.h"
#include "platform/pointer.h"
#include "platform/process_launcher.h"
#include "platform/screen_capture.h"
#include "platform/secret_store.h"
#include "platform/synthetic_input.h"
#include "platform/system_settings.h"
#include "platform/trash.h"
#include "platform/tray.h"
#include "platform/updater.h"
#include "platform/video_pictures.h"
#include "sop/recognition/step_text.h"
#include "transcription/speech_engine.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace vantorix::app {

// The platform services of one run, chosen once: the Linux layers in run(), fakes in tests. The
// state objects built at start-up share them; each service is thread-safe itself.
struct PlatformServices {
  std::shared_ptr<platform::Trash> trash;
  std::shared_ptr<platform::ScreenCapture> screen_capture;
  std::shared_ptr<platform::Pointer> pointer;
  std::shared_ptr<platform::InputMonitoring> input_monitoring;
  std::shared_ptr<platform::Dialogs> dialogs;
  std::shared_ptr<platform::GlobalShortcuts> global_shortcuts;
  std::shared_ptr<platform::Tray> tray;  // main thread only
  std::shared_ptr<platform::MediaFiles> media_files;
  std::shared_ptr<platform::KeyEvents> key_events;
  std::shared_ptr<platform::Clipboard> clipboard;  // the host's
  std::shared_ptr<platform::AudioInputs> audio_inputs;
  std::shared_ptr<platform::SystemSettings> system_settings;
  // Self-update: the updater of one check or install, the running executable it replaces and
  // whether that can be replaced.
  platform::UpdaterFactory make_updater;
  std::filesystem::path executable;
  std::function<bool(const std::filesystem::path& executable)> can_replace_executable;
  // Text and codes in pictures; its engines stay loaded for the whole run.
  std::shared_ptr<platform::ImageRecognizer> image_recognizer;
  // Local transcription: speech recognition, the sound of recordings, and model downloads.
  std::shared_ptr<transcription::SpeechEngine> speech_engine;
  std::shared_ptr<platform::AudioConversion> audio_conversion;
  std::shared_ptr<platform::HttpDownloads> downloads;
  // The cloud code's HTTP client and its store of the sign-in session.
  std::shared_ptr<platform::HttpClient> http;
  std::shared_ptr<platform::SecretStore> secrets;
  std::shared_ptr<platform::Opener> opener;  // the host's
  // The scrolling capture's own scrolling.
  std::shared_ptr<platform::SyntheticInput> synthetic_input{};
  // SOP capture: what was clicked, the step images and the text read from them.
  std::shared_ptr<platform::Accessibility> accessibility{};
  sop::PngFileWriter write_png{};
  sop::TextRecognizer recognize_text{};
  // Exported videos whose frames the interface renders.
  std::shared_ptr<platform::ExportEncoders> export_encoders{};
  // The recordings' pictures, for exported frames the core composes.
  std::shared_ptr<platform::VideoPictures> video_pictures{};
};

// What the host gives of the desktop.
struct HostServices {
  std::shared_ptr<platform::Dialogs> dialogs;
  std::shared_ptr<platform::GlobalShortcuts> global_shortcuts;
  std::shared_ptr<platform::Tray> tray;
  std::shared_ptr<platform::Clipboard> clipboard;
  // Starts other programs: the desktop host starts them, the headless host only logs them.
  std::shared_ptr<platform::ProcessLauncher> processes;
  // Opens addresses and shows files, alike.
  std::shared_ptr<platform::Opener> opener;
};

// The Linux layers, with the host's own.
PlatformServices linux_platform_services(HostServices host);

}  // namespace vantorix::app
