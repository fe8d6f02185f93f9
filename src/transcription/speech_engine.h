#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The speech-recognition library as transcription uses it: load a model file, make a state per
// run, run the whole recognition with progress and abort callbacks, and read what it found.
// whisper_engine.h is the real one; tests script a fake.
namespace vantorix::transcription {

// What one run is given besides the samples.
struct SpeechRunOptions {
  int thread_count = 4;
  // Called with the library's integer percentages, on the running thread.
  std::function<void(int percent)> on_progress;
  // Polled while the library computes; true stops the run with a non-zero status.
  std::function<bool()> should_abort;
};

// Times are in the library's units of 10 ms; texts are the library's bytes, not necessarily
// valid UTF-8 (a token may hold part of a character); a missing text is empty.
struct SpeechToken {
  std::int32_t id = 0;
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;
  std::string text;
};

struct SpeechSegment {
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;
  std::string text;
  std::vector<SpeechToken> tokens;
};

// One run's working state. Confined to the thread that runs it.
class SpeechState {
 public:
  virtual ~SpeechState() = default;
  // Recognises 16 kHz mono samples; 0 on success, the library's status code otherwise.
  virtual int run(std::span<const float> samples, const SpeechRunOptions& options) = 0;
  // The language code the library detected for the last run; none when it reports none.
  virtual std::optional<std::string> language() const = 0;
  // The segments of the last run with their tokens, in the library's order.
  virtual std::vector<SpeechSegment> segments() const = 0;
};

// A loaded model: immutable and shared by the runs that use it; freed with its last owner.
// Thread-safe.
class SpeechModel {
 public:
  virtual ~SpeechModel() = default;
  // Token ids below this are text; the others are end-of-text, start, language, timestamp and
  // other special tokens.
  virtual std::int32_t end_of_text_token() const = 0;
  // A fresh state for one run; null when the library cannot make one.
  virtual std::unique_ptr<SpeechState> new_state() = 0;
};

// Thread-safe.
class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  // The model in the file; null when the library cannot load it. `path` holds no NUL byte.
  virtual std::shared_ptr<SpeechModel> load(const std::filesystem::path& path) = 0;
};

}  // namespace vantorix::transcription
