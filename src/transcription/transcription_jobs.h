#pragma once

#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "transcription/transcriber.h"
#include "transcription/transcription_progress.h"

#include <functional>
#include <string_view>

// Transcription jobs: queued per project, run one at a time on the asynchronous runtime, with
// progress events, a cancel flag, and the result written back into the project.
namespace vantorix::transcription {

inline constexpr std::string_view kNotReadyYet = "This video is not ready yet";

// What jobs run on. Copies share everything.
struct JobRuntime {
  // Kept alive by the state registry for the whole run, beyond every job.
  const library::Library* library = nullptr;
  Transcriber transcriber;
  // Work that waits on nothing (the runtime's workers) and work that blocks (its blocking pool).
  std::function<void(std::function<void()>)> post_task;
  std::function<void(std::function<void()>)> post_blocking;
  ProgressEmitter emit;
};

// Marks the project's transcript "pending" (keeping its word count) and starts its job; a
// project that has a job already is answered as it is. Fails with the project's read or write
// error, or "This video is not ready yet" unless its status is "ready". Main thread.
common::Result<library::Project> queue_transcription(const JobRuntime& runtime, std::string_view project_id);

// Queues a job only for a ready project without any transcript state whose media the core reads
// itself and whose model is downloaded already; answers whether it did. Fails with the project's
// read error or "Unknown transcription model {}". Main thread.
common::Result<bool> auto_transcribe(const JobRuntime& runtime, std::string_view project_id);

// Sets the cancel flag of the project's job, if it has one. Never fails.
void cancel_transcription(const Transcriber& transcriber, std::string_view project_id);

}  // namespace vantorix::transcription
