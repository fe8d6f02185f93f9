#include "app/startup/managed_state.h"

#include "app/system/system_services.h"
#include "recording/capture_services.h"
#include "recording/pickers/area_picker.h"
#include "recording/recorder.h"
#include "screenshots/ocr/text_recognition.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/stack/capture_stack.h"
#include "settings/capture_prefs_store.h"
#include "settings/keystroke_settings_store.h"

#include <utility>

namespace vantorix::app {

// Each subsystem adds its object here, at its place in the order, when it is built.
void register_managed_state(StateRegistry& states, ManagedStateSources sources, const PlatformServices& services) {
  states.manage(screenshots::ScreenshotDir{std::move(sources.screenshot_folder)});
  states.manage(std::move(sources.library));
  states.manage(recording::Recorder{});
  states.manage(recording::CaptureServices{services.screen_capture, services.pointer, services.key_events,
                                           services.media_files, services.clipboard, services.dialogs});
  states.manage(SystemServices{services.audio_inputs, services.system_settings});
  states.manage(screenshots::TextRecognition{services.image_recognizer});
  // TODO: the scrolling capture (none) is registered here, before the capture stack, once
  // scrolling captures exist.
  states.manage(screenshots::CaptureStack::load(sources.data_folder));
  states.manage(recording::AreaPicker{});
  states.manage(settings::CapturePrefsStore::load(sources.data_folder));
  // TODO: the text capture (none), the cloud connection ("settings.json", "tenants.json", the
  // HTTP client) and the transcriber ("transcription.json", the models folder) are registered
  // here once text recognition, the backend client and transcription exist.
  states.manage(settings::load_keystroke_settings(sources.data_folder, services.input_monitoring));
}

}  // namespace vantorix::app
