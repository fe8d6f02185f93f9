/*
 * Connects the transcription commands to the library, the transcriber and the application's
 * runtime. Commands that only read or store something are bound directly or through a thin
 * adapter. Those that start work first build a JobRuntime, which gives the transcription code its
 * ways to post work and report progress without knowing the application. A started job therefore
 * reports through events, not through the command's reply.
 */
#include "app/commands/transcription_commands.h"

#include "app/commands/library_raw_body.h"
#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"
#include "transcription/audio_preparation.h"
#include "transcription/transcriber.h"
#include "transcription/transcript_file.h"
#include "transcription/transcription_jobs.h"
#include "transcription/transcription_settings_commands.h"

#include <string>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using library::Library;
using transcription::Transcriber;

// The jobs run on the application's runtime and send their events to every window; the library
// and the transcriber live in the state registry for the whole run.
transcription::JobRuntime job_runtime(Application& app, const Library& library, Transcriber& transcriber) {
  // The lambdas hold the application by reference and may run long after this function has
  // returned. The two that post work have the same signature, so their order matters: ordinary
  // tasks first, blocking work second.
  return transcription::JobRuntime{
      &library, transcriber, [&app](std::function<void()> work) { app.runtime().post_task(std::move(work)); },
      [&app](std::function<void()> work) { app.runtime().post_blocking(std::move(work)); },
      [&app](const transcription::TranscriptionProgress& progress) {
        // Runs on whichever thread reports the progress, since nothing here moves it to another
        // one.
        app.events().emit(transcription::kTranscriptionProgressEvent, json::to_value(progress));
      }};
}

// Looks the transcriber up itself, so that a missing one gives a readable message; auto_transcribe
// below gets it as a bound argument.
common::Result<library::ProjectEntry> start_transcription(Application& app, const Library& library,
                                                          const std::string& id) {
  auto* transcriber = app.states().find<Transcriber>();
  if (transcriber == nullptr) return common::AppError::message("Transcription is unavailable");
  auto queued = transcription::queue_transcription(job_runtime(app, library, *transcriber), id);
  // A refusal to queue goes back unchanged. On success the reply is the project's entry, built
  // from what queueing returned, and not a transcript.
  if (!queued) return queued.error();
  return library::build_project_entry(library, *std::move(queued));
}

common::Result<bool> auto_transcribe(Application& app, const Library& library, Transcriber& transcriber,
                                     const std::string& id) {
  return transcription::auto_transcribe(job_runtime(app, library, transcriber), id);
}

// Returns nothing, so the caller is not told whether a job for this id existed.
void cancel_transcription(Transcriber& transcriber, const std::string& id) {
  transcription::cancel_transcription(transcriber, id);
}

// The body is the audio itself, so the project's id has to come in a header; the row below
// declares that header.
common::Result<void> write_transcription_audio(const Library& library, CommandRequest& request) {
  return transcription::write_transcription_audio(library, library_raw_body(request, HeaderText::AsSent));
}

}  // namespace

std::vector<CommandSpec> transcription_commands() {
  constexpr auto transcriber = state<Transcriber>("Transcriber");
  constexpr auto library = state<Library>("Library");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("transcription_settings", &transcription::list_whisper_models, transcriber));
  rows.push_back(in_place("save_transcription_settings", &transcription::save_transcription_settings, transcriber,
                          arg<settings::TranscriptionSettings>("settings")));
  rows.push_back(in_place("get_transcript", &transcription::get_transcript, library, arg<std::string>("id")));
  rows.push_back(in_place("start_transcription", &start_transcription, application, library, arg<std::string>("id")));
  rows.push_back(
      in_place("auto_transcribe", &auto_transcribe, application, library, transcriber, arg<std::string>("id")));
  rows.push_back(in_place("cancel_transcription", &cancel_transcription, transcriber, arg<std::string>("id")));
  rows.push_back(in_place("write_transcription_audio", &write_transcription_audio, library, raw_request)
                     .reads_headers({library::kProjectIdHeader}));
  return rows;
}

}  // namespace vantorix::app::commands
