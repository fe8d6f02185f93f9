/*
 * Binds the recording commands to the recorder and adds what the recorder leaves to the
 * application: the masks over the other displays and the notice about a source. A start settles
 * the key logging and the source to show, starts the recorder, and only then posts the masks and
 * sends the notice; a successful stop or discard takes the masks down again. The recorder is
 * shared behind a guard, and window work is posted to the main thread because these commands run
 * as tasks.
 */
#include "app/commands/recording_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "app/windows/recording_masks.h"
#include "library/project/library.h"
#include "recording/capture_services.h"
#include "recording/display_list.h"
#include "recording/display_lookup.h"
#include "recording/pause_resume.h"
#include "recording/quick_recording.h"
#include "recording/recorded_files.h"
#include "recording/recorder.h"
#include "recording/screen_permission.h"
#include "recording/start_options.h"
#include "recording/start_recording.h"
#include "recording/stop_recording.h"
#include "recording/stream_recording.h"
#include "settings/keystroke_settings_store.h"

#include <utility>

namespace vantorix::app::commands {
namespace {

using common::Guarded;
using recording::CaptureServices;
using recording::Recorder;

// What a recording of `options` shows: its source, else the display it names, else the display
// under the pointer (the main display when the pointer is on none).
std::optional<settings::CaptureSource> recorded_source(const recording::StartOptions& options,
                                                       const CaptureServices& services) {
  // A source wins even when a display is named too. With no source and display 2 named, the result
  // is a DisplayTarget for 2.
  if (options.source) return options.source;
  if (options.display_id) return settings::CaptureSource{settings::DisplayTarget{*options.display_id}};
  // Without the capture or pointer service there is no display to look up. The empty result does
  // not stop a recording; it only means that no masks are opened.
  if (!services.capture || !services.pointer) return std::nullopt;
  auto display = recording::display_in_use(services.capture->display_layout(), *services.pointer);
  if (!display) return std::nullopt;
  return settings::CaptureSource{settings::DisplayTarget{display->id}};
}

// The masks are windows, which live on the main thread.
void close_masks_later(Application& app) {
  // Runs after this function has returned and holds `app` by reference, so the application must
  // outlive the posted work.
  app.runtime().post_main([&app] { close_recording_masks(app.windows()); });
}

// The notice of a source the stream left out, read back from the stored session.
std::optional<std::string> started_source_notice(Guarded<Recorder>& recorder) {
  // The guard is held until the return, so the notice is copied out while the session cannot
  // change. A poisoned guard or a missing session counts as no notice.
  auto state = recorder.lock();
  if (state.is_poisoned() || !state->session) return std::nullopt;
  return state->session->source_notice;
}

// Keys are logged only with a capture mode other than "off" and the desktop's access at the start.
// A recording that started dims every display but what it shows.
auto start_recording(Application& app, const library::Library& library, Guarded<Recorder>& recorder,
                     Guarded<settings::KeystrokeSettingsStore>& keystrokes, const CaptureServices& services,
                     recording::StartOptions options) -> common::Result<library::ProjectEntry> {
  // An empty `keys` means that keys are not logged. Each check below can only clear it, so a
  // failed check costs the key log and not the recording.
  std::optional<settings::KeystrokeSettings> keys = settings::current_keystroke_settings(keystrokes);
  if (keys->capture == settings::KeyCapture::Off) keys.reset();
  if (keys) {
    std::shared_ptr<platform::InputMonitoring> access;
    // The lock lasts only for this statement. The copied shared pointer keeps the access object
    // alive, so has_access() is asked without holding the settings. A poisoned store leaves
    // `access` null, which clears the keys below.
    if (auto store = keystrokes.lock(); !store.is_poisoned()) access = store->input_monitoring;
    if (!access || !access->has_access()) keys.reset();
  }
  // Must come before the start, because `options` is moved away on the next line.
  const auto source = recorded_source(options, services);
  auto started = recording::start_recording(recorder, library, services, std::move(options), keys);
  // The source is copied into the callback, since the local one is gone by the time the main
  // thread runs it. A failed start opens no masks.
  if (started && source) app.runtime().post_main([&app, source = *source] { open_recording_masks(app, source); });
  if (started) {
    // The notice is read from the session that the start stored, so this has to follow a
    // successful start.
    if (auto notice = started_source_notice(recorder)) {
      app.events().emit(recording::kRecordingSourceNoticeEvent,
                        common::json::to_value(recording::SourceNotice{*std::move(notice)}));
    }
  }
  return started;
}

auto stop_recording(Application& app, const library::Library& library, Guarded<Recorder>& recorder,
                    const CaptureServices& services) {
  auto stopped = recording::stop_recording(recorder, library, services);
  // A stop that fails leaves the masks up, and the error goes back to the caller.
  if (stopped) close_masks_later(app);
  return stopped;
}

// Pausing does not touch the masks, so they stay as they are until a stop or discard succeeds.
auto pause_recording(Guarded<Recorder>& recorder, const CaptureServices& services) {
  return recording::pause_recording(recorder, services);
}

auto discard_recording(Application& app, const library::Library& library, Guarded<Recorder>& recorder,
                       const CaptureServices& services) {
  auto discarded = recording::discard_recording(recorder, library, services);
  // As with stopping, the masks close only when the discard succeeded.
  if (discarded) close_masks_later(app);
  return discarded;
}

// The media service must be set, as it is dereferenced here. The file commands below need the
// clipboard and the dialogs in the same way.
auto finish_quick_recording(const library::Library& library, const CaptureServices& services, std::string id,
                            std::string name) {
  return recording::finish_quick_recording(library, *services.media, id, name);
}

auto copy_file(const library::Library& library, const CaptureServices& services, std::string path) {
  return recording::copy_recorded_file(library, *services.clipboard, path);
}

auto save_file_as(const library::Library& library, const CaptureServices& services, std::string path,
                  std::optional<std::string> suggested) {
  return recording::save_recorded_file_as(library, *services.dialogs, path, suggested);
}

// Needs both the capture and the pointer service, with no fallback like the one in
// recorded_source.
auto list_displays(const CaptureServices& services) {
  return recording::list_capture_displays(*services.capture, *services.pointer);
}

bool screen_permission(const CaptureServices& services) {
  return recording::screen_permission(*services.capture, *services.pointer);
}

// Asking for the permission uses the capture service alone, while the check above also takes the
// pointer.
bool request_screen_permission(const CaptureServices& services) {
  return recording::request_screen_permission(*services.capture);
}

}  // namespace

std::vector<CommandSpec> recording_commands() {
  constexpr auto recorder = state<Recorder>("Recorder");
  constexpr auto services = service<CaptureServices>("CaptureServices");
  std::vector<CommandSpec> rows;
  // The binding's name for the keystroke store is "KeystrokeSettingsState", which differs from its
  // type's name. Keep the bindings in the order of start_recording's parameters.
  rows.push_back(task("start_recording", &start_recording, application, state<library::Library>("Library"), recorder,
                      state<settings::KeystrokeSettingsStore>("KeystrokeSettingsState"), services,
                      arg<recording::StartOptions>("options"))
                     .blocking());
  // The one row here that runs in place; the others are blocking tasks.
  rows.push_back(in_place("recording_state", &recording::recording_state, recorder));
  constexpr auto projects = state<library::Library>("Library");
  rows.push_back(task("stop_recording", &stop_recording, application, projects, recorder, services).blocking());
  rows.push_back(task("pause_recording", &pause_recording, recorder, services).blocking());
  // Resuming needs just the recorder, so the row points straight at the recording function without
  // a wrapper.
  rows.push_back(task("resume_recording", &recording::resume_recording, recorder).blocking());
  rows.push_back(task("discard_recording", &discard_recording, application, projects, recorder, services).blocking());
  rows.push_back(task("finish_quick_recording", &finish_quick_recording, projects, services, arg<std::string>("id"),
                      arg<std::string>("name"))
                     .blocking());
  rows.push_back(task("copy_file", &copy_file, projects, services, arg<std::string>("path")).blocking());
  rows.push_back(task("save_file_as", &save_file_as, projects, services, arg<std::string>("path"),
                      optional_arg<std::string>("suggested"))
                     .blocking());
  rows.push_back(task("list_displays", &list_displays, services).blocking());
  rows.push_back(task("screen_permission", &screen_permission, services).blocking());
  rows.push_back(task("request_screen_permission", &request_screen_permission, services).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
