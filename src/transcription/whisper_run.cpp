/*
 * Takes one recognition from the model to timed words. run_whisper gets the model from the slot
 * the transcriber shares between runs, or loads it there, then opens a new state on it, runs the
 * samples and hands the state to collect_output, which gathers the segments and refines their word
 * times. An error leaves at the step where it arises, as a sentence for the user, and output is
 * collected after a status of zero alone.
 */
#include "transcription/whisper_run.h"

#include "transcription/speech_words.h"
#include "transcription/transcription_errors.h"
#include "transcription/word_refinement.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace vantorix::transcription {
namespace {

constexpr std::string_view kUnavailable = "Transcription is unavailable";
constexpr std::string_view kCouldNotLoad = "Could not load the transcription model: ";
constexpr std::string_view kCouldNotStart = "Could not start the transcription model: ";
constexpr std::string_view kNoContext = "Failed to create a new whisper context.";
constexpr std::string_view kNoAudio = "This video has no audio to transcribe.";

// The run's model: the kept one for the same id, else loaded now and kept. The lock stays held
// through the load so that a second run waits for it rather than loading the file again.
common::Result<std::shared_ptr<SpeechModel>> model_for(Transcriber& transcriber, const WhisperRun& run) {
  auto slot = transcriber.loaded_model().lock();
  if (slot.is_poisoned()) return common::AppError::message(std::string(kUnavailable));
  if (*slot && (*slot)->model_id == run.model_id) return (*slot)->model;
  // The slot gives up the old model before the next one loads, so that it does not keep both in
  // memory, and a failed load leaves the slot empty rather than holding a model of another id.
  slot->reset();
  const std::string path = run.model_path.native();
  // A path handed on as a C string would end at the null byte and could name another file, so it
  // is refused here with the byte's index.
  if (const auto nul = path.find('\0'); nul != std::string::npos) {
    return common::AppError::message(
        std::string(kCouldNotLoad) +
        "A null byte was detected in a user-provided string. Index: " + std::to_string(nul));
  }
  auto model = transcriber.services().speech_engine->load(run.model_path);
  if (!model) return common::AppError::message(std::string(kCouldNotLoad) + std::string(kNoContext));
  *slot = LoadedModel{std::string(run.model_id), model};
  return model;
}

// Statuses -1, 7 and 8 get their own sentence followed by the advice to choose another model; any
// other status is left to whisper_error_text and returned without that addition.
std::string failure_text(int status) {
  std::string_view sentence;
  switch (status) {
    case -1:
      sentence = "The audio could not be prepared for the transcription model.";
      break;
    case 7:
      sentence = "The transcription model could not process the audio.";
      break;
    case 8:
      sentence = "The transcription model could not turn the audio into text.";
      break;
    default:
      return whisper_error_text(status);
  }
  return std::string(sentence) + " " + std::string(kChooseAnotherModel);
}

WhisperOutput collect_output(const SpeechState& state, std::int32_t end_of_text, std::span<const float> samples) {
  // One envelope serves the whole audio, because its silence threshold comes from all the samples.
  const EnergyEnvelope envelope(samples);
  WhisperOutput output;
  output.language = state.language();
  for (const SpeechSegment& found : state.segments()) {
    auto segment = segment_words(found, end_of_text);
    if (!segment) continue;
    // Words are refined one segment at a time, so a moved word never changes the start of a word
    // in the next segment.
    if (!envelope.empty() && !segment->words.empty()) refine_words(segment->words, envelope);
    output.words.insert(output.words.end(), segment->words.begin(), segment->words.end());
    output.segments.push_back(std::move(segment->segment));
  }
  return output;
}

}  // namespace

int recognition_thread_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int available = 0;
  // Counts the processors this process may run on, which can be fewer than the machine has.
  // hardware_concurrency may itself return 0 for unknown, hence the second check below.
  if (sched_getaffinity(0, sizeof set, &set) == 0) available = CPU_COUNT(&set);
  if (available <= 0) available = static_cast<int>(std::thread::hardware_concurrency());
  if (available <= 0) return 4;
  return std::min(available, 8);
}

common::Result<WhisperOutput> run_whisper(Transcriber& transcriber, const WhisperRun& run) {
  // The slot's lock is released when model_for returns. The shared pointer held here keeps the
  // model alive if another run replaces it in the slot meanwhile.
  auto model = model_for(transcriber, run);
  if (!model) return model.error();
  // Checked after the load, so a run without audio still leaves its model in the slot, and a load
  // error is reported first.
  if (run.samples.empty()) return common::AppError::message(std::string(kNoAudio));
  auto state = (*model)->new_state();
  if (!state) return common::AppError::message(std::string(kCouldNotStart) + std::string(kNoContext));
  SpeechRunOptions options;
  options.thread_count = recognition_thread_count();
  options.on_progress = run.on_progress;
  // Copies the pointer into the callback; the flag itself must outlive the run.
  if (run.cancel != nullptr) options.should_abort = [cancel = run.cancel] { return cancel->load(); };
  const int status = state->run(run.samples, options);
  if (status != 0) {
    // A stopped run also ends with a non-zero status, so the flag decides between "cancelled" and
    // a failure. A flag set after a run has succeeded changes nothing.
    if (run.cancel != nullptr && run.cancel->load()) return common::AppError::message(std::string(kCancelled));
    return common::AppError::message("Transcription failed. " + failure_text(status));
  }
  return collect_output(*state, (*model)->end_of_text_token(), run.samples);
}

}  // namespace vantorix::transcription
