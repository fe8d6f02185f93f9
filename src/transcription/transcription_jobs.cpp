/*
 * Runs transcription jobs from request to stored result. Queueing marks the project as pending,
 * enters a cancel flag in the job table and asks for the job permit; once granted, the job waits
 * for the model permit, makes sure of the model file, then prepares the audio, recognises it and
 * writes the transcript. Successes, failures and stops that occur in a started job all end in
 * `finish`, which updates the project and the table. The library lock guards the project file, and
 * the table's own lock is taken separately, never inside it.
 */
#include "transcription/transcription_jobs.h"

#include "common/clock.h"
#include "library/project/project_store.h"
#include "transcription/audio_preparation.h"
#include "transcription/model_catalogue.h"
#include "transcription/model_download.h"
#include "transcription/transcript_file.h"
#include "transcription/transcription_errors.h"
#include "transcription/whisper_run.h"

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::transcription {
namespace {

using common::AppError;
using common::OnePermit;
using common::Result;

constexpr std::string_view kSilent =
    "This video's audio is silent, so there is nothing to transcribe. Check that the microphone was on while "
    "recording.";
constexpr std::string_view kNoSpeech = "No speech was found in this video.";
// A quarter of a second: 4000 samples at 16000 per second.
constexpr std::size_t kShortestAudioSamples = 4000;
constexpr float kAudibleLevel = 0.001f;
constexpr std::uint64_t kSampleRate = 16000;

std::string engine_of(std::string_view model_id) { return "whisper-" + std::string(model_id); }

// One job: what it was queued with, and what it holds while it runs.
struct Job {
  JobRuntime runtime;
  std::string project_id;
  std::string model_id;
  // The same flag object as in the job table, so a stop requested there is seen here.
  CancelFlag cancel;
  // Empty until the permit is granted, then held until `finish` releases it.
  OnePermit::Permit job_permit;
};

void emit(const Job& job, std::string_view stage, std::optional<double> fraction = std::nullopt,
          std::optional<std::string> message = std::nullopt) {
  job.runtime.emit({job.project_id, std::string(stage), fraction, std::move(message)});
}

bool is_cancelled(const Job& job) { return job.cancel->load(); }

bool has_audible_sample(const std::vector<float>& samples) {
  for (const float sample : samples) {
    // NaN and infinite samples are passed over, so broken values do not count as sound.
    if (std::isfinite(sample) && std::fabs(sample) >= kAudibleLevel) return true;
  }
  return false;
}

// The job's end, whatever happened: the permit goes to the next job, the result goes into the
// project, the job leaves the table, and the last event says how it ended. Blocking pool.
void finish(const std::shared_ptr<Job>& job, const Result<TranscriptFile>& outcome) {
  // Released first, so that the next job need not wait for the project to be saved.
  job->job_permit.reset();
  const library::Library& library = *job->runtime.library;
  std::optional<AppError> write_back_error;
  {
    // Held from the read to the save, so that another holder of the lock cannot change the project
    // in between and have its change overwritten.
    const auto lock = library.lock();
    auto project = library::read_project_file(library, job->project_id);
    if (!project) {
      // A project that cannot be read is not saved, but the job still leaves the table and sends
      // its last event.
      write_back_error = project.error();
    } else {
      if (outcome) {
        project->transcript = transcript_state_from_file(*outcome);
      } else {
        library::TranscriptState failed;
        failed.status = std::string(library::kTranscriptError);
        failed.engine = engine_of(job->model_id);
        failed.error = describe_transcription_error(outcome.error());
        failed.updated_at = common::now_unix_ms();
        project->transcript = std::move(failed);
      }
      if (auto saved = library::save_project_json(library, lock, *project); !saved) write_back_error = saved.error();
    }
  }
  {
    // Comes after the save, because while the entry exists a new request for this project is
    // turned away and cannot write its pending state under this job. It comes before the last
    // event, so a listener that reacts to that event can queue the project again.
    auto jobs = job->runtime.transcriber.jobs().lock();
    if (!jobs.is_poisoned()) jobs->erase(job->project_id);
  }
  // The job's own failure is reported ahead of a failed save. A failed save alone still ends in
  // the error stage, although the transcript file has been written.
  if (!outcome) {
    emit(*job, kStageError, std::nullopt, describe_transcription_error(outcome.error()));
  } else if (write_back_error) {
    emit(*job, kStageError, std::nullopt, common::format_app_error(*write_back_error));
  } else {
    emit(*job, kStageDone, 1.0);
  }
}

// Moves the ending to the blocking pool, since `finish` waits for locks and reads and writes
// files.
void finish_later(const std::shared_ptr<Job>& job, Result<TranscriptFile> outcome) {
  job->runtime.post_blocking([job, outcome = std::move(outcome)] { finish(job, outcome); });
}

// The model file in place: present at its size, or downloaded and verified now.
Result<void> ensure_model(const Job& job, const WhisperModel& model) {
  const Transcriber& transcriber = job.runtime.transcriber;
  if (model_file_present(transcriber.models_folder(), model)) return {};
  const std::string label(model.label);
  // Takes the cancel flag as a raw pointer and the job by reference; both hold because the
  // download is finished before this function returns.
  ModelDownload download{
      model, transcriber.models_folder(), transcriber.services().models_url, job.cancel.get(),
      [&job, label](double fraction) { emit(job, kStageModel, fraction, "Downloading the " + label + " model"); }};
  auto downloaded = download_whisper_model(*transcriber.services().downloads, download);
  if (!downloaded) return downloaded.error();
  return {};
}

// Audio, recognition and the transcript file, once the model is in place. Blocking pool.
Result<TranscriptFile> transcribe(const std::shared_ptr<Job>& job, const WhisperModel& model) {
  emit(*job, kStageAudio, std::nullopt, "Reading the audio");
  const library::Library& library = *job->runtime.library;
  auto project = library::read_project_file(library, job->project_id);
  if (!project) return project.error();
  auto folder = library::project_dir_for_id(library, job->project_id);
  if (!folder) return folder.error();
  Transcriber transcriber = job->runtime.transcriber;

  // A placeholder that lets the result outlive the try block; it is either replaced there or the
  // function returns.
  Result<std::vector<float>> samples = AppError::message("");
  // An exception becomes an ordinary failure, since one that escaped would skip `finish` and leave
  // the project pending and in the job table.
  try {
    samples = prepare_transcription_audio(*project, *folder, *transcriber.services().audio_conversion);
  } catch (const std::exception& stopped) {
    return AppError::message(std::string("Audio decoding stopped: ") + stopped.what());
  }
  if (!samples) return samples.error();
  if (samples->size() < kShortestAudioSamples) return AppError::message(std::string(kNoAudioToTranscribe));
  if (!has_audible_sample(*samples)) return AppError::message(std::string(kSilent));
  // Multiplies first, because 1000 / 16000 is 0 in whole numbers; 40000 samples give 2500 ms.
  const std::uint64_t audio_ms = samples->size() * 1000 / kSampleRate;

  emit(*job, kStageTranscribing, 0.0, "Loading the model");
  Result<WhisperOutput> output = AppError::message("");
  try {
    output = run_whisper(transcriber, WhisperRun{job->model_id, transcriber.models_folder() / model.file_name, *samples,
                                                 job->cancel.get(),
                                                 transcription_progress_reporter(job->runtime.emit, job->project_id)});
  } catch (const std::exception& stopped) {
    return AppError::message(std::string("Transcription stopped: ") + stopped.what());
  }
  if (!output) return output.error();
  // Catches a stop that came too late to interrupt the recognition, before a transcript is
  // written. It stands ahead of the empty check so that a stopped run is not reported as having no
  // speech.
  if (is_cancelled(*job)) return AppError::message(std::string(kCancelled));
  if (output->segments.empty()) return AppError::message(std::string(kNoSpeech));

  // The project's own duration is preferred; the length of the audio stands in when that is 0.
  const std::uint64_t duration_ms = project->duration_ms > 0 ? project->duration_ms : audio_ms;
  auto file = new_transcript_file(engine_of(job->model_id), output->language, duration_ms, std::move(output->segments),
                                  std::move(output->words));
  if (auto written = write_transcript_file(*folder, file); !written) return written.error();
  return file;
}

// The job may have waited long for its permit, so a stop requested meanwhile is honoured here
// before the model is looked at.
void with_job_permit(const std::shared_ptr<Job>& job) {
  if (is_cancelled(*job)) return finish_later(job, AppError::message(std::string(kCancelled)));
  auto model = find_whisper_model(job->model_id);
  if (!model) return finish_later(job, model.error());
  emit(*job, kStageModel, 0.0, "Preparing the " + std::string(model->label) + " model");
  // A copy for the callbacks, which can run after this function and its `model` are gone.
  const WhisperModel row = *model;
  job->runtime.transcriber.model_permit().acquire([job, row](OnePermit::Permit model_permit) {
    job->runtime.post_blocking([job, row, model_permit]() mutable {
      auto ready = ensure_model(*job, row);
      // Given back before the recognition, which can be long, so that another model download need
      // not wait for it. The lambda is mutable for the sake of this reset.
      model_permit.reset();
      if (!ready) return finish(job, ready.error());
      finish(job, transcribe(job, row));
    });
  });
}

// Announces the queued stage before asking for the permit, so that this event comes ahead of those
// of the later stages. The work is then posted as a task instead of running inside the permit's
// callback.
void run_transcription_job(std::shared_ptr<Job> job) {
  emit(*job, kStageQueued);
  job->runtime.transcriber.job_permit().acquire([job](OnePermit::Permit permit) {
    job->job_permit = std::move(permit);
    job->runtime.post_task([job] { with_job_permit(job); });
  });
}

library::TranscriptState pending_state(std::string_view model_id,
                                       const std::optional<library::TranscriptState>& previous) {
  library::TranscriptState pending;
  pending.status = std::string(library::kTranscriptPending);
  pending.engine = engine_of(model_id);
  // The old word count stays while the new run is pending; the old language and error are not
  // carried over.
  pending.word_count = previous ? previous->word_count : 0;
  pending.updated_at = common::now_unix_ms();
  return pending;
}

}  // namespace

// Returns the project as soon as the job is handed over, without waiting for it; later failures
// reach the user through events and the project's saved state.
Result<library::Project> queue_transcription(const JobRuntime& runtime, std::string_view project_id) {
  const library::Library& library = *runtime.library;
  auto found = library::read_project_file(library, project_id);
  if (!found) return found.error();
  if (found->status != library::kStatusReady) return AppError::message(std::string(kNotReadyYet));
  {
    auto jobs = runtime.transcriber.jobs().lock();
    // A project that already has a job is returned as read, with no second job and no change to
    // its state.
    if (!jobs.is_poisoned() && jobs->contains(std::string(project_id))) return found;
  }
  // Fixed at queueing time, so a later change of the setting does not affect this job.
  const std::string model_id = current_transcription_settings(runtime.transcriber).model;
  Result<library::Project> queued = AppError::message("");
  {
    const auto lock = library.lock();
    // Read again under the lock, because the first read was made without it and may be out of date
    // by now.
    queued = library::read_project_file(library, project_id);
    if (!queued) return queued.error();
    queued->transcript = pending_state(model_id, queued->transcript);
    // A failed save returns before the table is touched, so there is no entry to clean up.
    if (auto saved = library::save_project_json(library, lock, *queued); !saved) return saved.error();
  }
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  {
    // Entered before the job starts, so that it can be stopped while it waits and so that the
    // removal in `finish` cannot come before the entry.
    auto jobs = runtime.transcriber.jobs().lock();
    if (!jobs.is_poisoned()) (*jobs)[std::string(project_id)] = cancel;
  }
  run_transcription_job(std::make_shared<Job>(Job{runtime, std::string(project_id), model_id, cancel, nullptr}));
  return queued;
}

// Gives false when the project does not qualify, and an error when it cannot be read or the chosen
// model is unknown.
Result<bool> auto_transcribe(const JobRuntime& runtime, std::string_view project_id) {
  const auto settings = current_transcription_settings(runtime.transcriber);
  auto project = library::read_project_file(*runtime.library, project_id);
  if (!project) return project.error();
  auto model = find_whisper_model(settings.model);
  if (!model) return model.error();
  bool has_readable_media = false;
  for (const std::string& name : transcription_media_files(*project)) {
    has_readable_media = has_readable_media || is_transcribable_media(name);
  }
  // Any earlier transcript state rules the project out, a failed one included, so a failure is not
  // retried automatically. The model file must already be there, so that an automatic run does not
  // set off a download.
  const bool qualifies = settings.auto_transcribe && !project->transcript && project->status == library::kStatusReady &&
                         has_readable_media && model_file_present(runtime.transcriber.models_folder(), *model);
  if (!qualifies) return false;
  if (auto queued = queue_transcription(runtime, project_id); !queued) return queued.error();
  return true;
}

// Just raises the flag; the job notices it at its next check and ends through `finish` with a
// stopped message. An id without a job is ignored.
void cancel_transcription(const Transcriber& transcriber, std::string_view project_id) {
  CancelFlag flag;
  {
    auto jobs = transcriber.jobs().lock();
    if (jobs.is_poisoned()) return;
    const auto found = jobs->find(std::string(project_id));
    if (found == jobs->end()) return;
    // The copy shares ownership, so the flag stays valid after the lock is released even if the
    // job ends and its entry is erased.
    flag = found->second;
  }
  flag->store(true);
}

}  // namespace vantorix::transcription
