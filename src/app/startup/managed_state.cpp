/*
 * Fills the state registry at start-up with objects built from two inputs: the sources, which are
 * taken by value and partly moved out, and the platform services, which are only read. Some
 * objects are made from defaults or services alone, others are handed the data folder to load
 * from. Some services go to more than one object, such as the audio conversion used for both
 * sharing and transcription, so a change to one service reaches all its holders.
 */
#include "app/startup/managed_state.h"

#include "app/system/system_services.h"
#include "cloud/cloud.h"
#include "cloud/sharing/guides/guide_turns.h"
#include "cloud/sharing/sharing_services.h"
#include "recording/capture_services.h"
#include "recording/pickers/area_picker.h"
#include "recording/recorder.h"
#include "screenshots/ocr/text_capture.h"
#include "screenshots/ocr/text_recognition.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/scroll/scroll_capture_state.h"
#include "screenshots/stack/capture_stack.h"
#include "settings/capture_prefs_store.h"
#include "settings/keystroke_settings_store.h"
#include "transcription/model_download.h"
#include "transcription/transcriber.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include <memory>
#include <utility>

namespace vantorix::app {

// Each subsystem adds its object here, at its place in the order, when it is built.
void register_managed_state(StateRegistry& states, ManagedStateSources sources, const PlatformServices& services) {
  states.manage(screenshots::ScreenshotDir{std::move(sources.screenshot_folder)});
  // Moved out, like the screenshot folder above and the cloud shell below, so each can be used
  // once; data_folder is passed unmoved because the statements down to the last one still read it.
  states.manage(std::move(sources.library));
  states.manage(recording::Recorder{});
  // The services parameter is const, so its pointers cannot be moved out here and the caller's set
  // stays whole for later use.
  states.manage(recording::CaptureServices{services.screen_capture, services.pointer, services.key_events,
                                           services.media_files, services.clipboard, services.dialogs,
                                           services.synthetic_input});
  states.manage(SystemServices{services.audio_inputs, services.system_settings, services.clipboard, services.opener});
  states.manage(screenshots::TextRecognition{services.image_recognizer});
  // Before the capture stack: a capture still running at exit is stopped and joined first.
  states.manage(screenshots::ScrollCaptureState{});
  states.manage(screenshots::CaptureStack::load(sources.data_folder));
  states.manage(recording::AreaPicker{});
  states.manage(screenshots::TextCaptureState{});
  states.manage(settings::CapturePrefsStore::load(sources.data_folder));
  states.manage(cloud::Cloud(sources.data_folder,
                             cloud::CloudServices{services.http, services.secrets, std::move(sources.cloud_shell),
                                                  std::make_shared<cloud::SteadyClock>()}));
  states.manage(cloud::SharingServices{services.audio_conversion});
  states.manage(cloud::GuideUploadTurns{});
  // An unset variable must become nullopt, since a string_view must not be built from null; a
  // variable that is set but empty is still passed on, as an empty view.
  const char* models_url = std::getenv("VANTORIX_SPEECH_MODELS_URL");
  states.manage(transcription::load_transcriber(
      sources.data_folder, sources.data_folder,
      transcription::TranscriberServices{
          services.speech_engine, services.audio_conversion, services.downloads,
          transcription::speech_models_url(models_url == nullptr ? std::nullopt
                                                                 : std::optional<std::string_view>(models_url))}));
  states.manage(settings::load_keystroke_settings(sources.data_folder, services.input_monitoring));
}

}  // namespace vantorix::app
