/*
 * Runs speech recognition through whisper.cpp behind the speech engine interfaces. Loading checks
 * the model file, rewinds it and lets the library read it into a context that holds no recognition
 * state. The model then hands out states, each with its own results but sharing ownership of that
 * one context. A run fills its state, and the language and segments are read back from there, so
 * they are asked for after the run.
 */
#include "transcription/whisper_engine.h"

#include "transcription/whisper_model_check.h"

#include <ggml.h>
#include <whisper.h>

#include <fstream>
#include <mutex>
#include <string>

namespace vantorix::transcription {
namespace {

// Lets a unique_ptr release the context through the library's own function, as it must not be
// deleted directly.
struct ContextFree {
  void operator()(whisper_context* context) const { whisper_free(context); }
};
using WhisperContext = std::unique_ptr<whisper_context, ContextFree>;

struct StateFree {
  void operator()(whisper_state* state) const { whisper_free_state(state); }
};
using WhisperStatePointer = std::unique_ptr<whisper_state, StateFree>;

// Reads each message and drops it: the library writes nothing the user should see.
void discard_log(ggml_log_level, const char*, void*) {}

// Tells the model check how a tensor type is stored, for example 32 elements in 18 bytes for
// GGML_TYPE_Q4_0. The number comes straight from the file, so its range is tested before it is
// used as an enum value.
std::optional<TensorTypeSize> ggml_type_size_of(std::int32_t type) {
  if (type < 0 || type >= GGML_TYPE_COUNT) return std::nullopt;
  const auto kind = static_cast<ggml_type>(type);
  // Types the library no longer reads keep their number with a block of no elements.
  if (ggml_blck_size(kind) <= 0) return std::nullopt;
  return TensorTypeSize{ggml_blck_size(kind), static_cast<std::int64_t>(ggml_type_size(kind))};
}

// The library reads the model through these, from the stream that was checked.
std::size_t read_model(void* stream, void* output, std::size_t size) {
  auto& file = *static_cast<std::ifstream*>(stream);
  file.read(static_cast<char*>(output), static_cast<std::streamsize>(size));
  // At the end of the file this is less than was asked for, which is how the library learns of a
  // short read.
  return static_cast<std::size_t>(file.gcount());
}
// Becomes true once a read has tried to go past the end, not when the last byte has been taken.
bool model_ended(void* stream) { return static_cast<std::ifstream*>(stream)->eof(); }
// Nothing to close: the stream is a local of load, which closes it on return.
void keep_model_open(void*) {}

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string text_or_empty(const char* text) { return text == nullptr ? std::string() : std::string(text); }

void report_progress(whisper_context*, whisper_state*, int progress, void* user_data) {
  const auto* options = static_cast<const SpeechRunOptions*>(user_data);
  options->on_progress(progress);
}

// Returning true makes the library stop the run.
bool poll_abort(void* user_data) {
  const auto* options = static_cast<const SpeechRunOptions*>(user_data);
  return options->should_abort();
}

// The program's parameters: greedy with one candidate, token timestamps, the language
// detected, non-speech tokens suppressed, nothing printed.
whisper_full_params run_parameters(const SpeechRunOptions& options) {
  whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
  params.n_threads = options.thread_count;
  params.print_special = false;
  params.print_progress = false;
  params.print_realtime = false;
  params.print_timestamps = false;
  // Without this the token times that segments() copies would not be computed.
  params.token_timestamps = true;
  params.language = "auto";
  // Makes the library look up the " " token, which the model check requires the vocabulary to
  // contain.
  params.suppress_blank = true;
  params.suppress_nst = true;
  params.greedy.best_of = 1;
  // The callbacks get the options, which outlive the run (the caller holds them across it).
  auto* user_data = const_cast<SpeechRunOptions*>(&options);
  // An empty std::function throws when called, so the library gets a callback only where there is
  // something behind it.
  if (options.on_progress) {
    params.progress_callback = &report_progress;
    params.progress_callback_user_data = user_data;
  }
  if (options.should_abort) {
    params.abort_callback = &poll_abort;
    params.abort_callback_user_data = user_data;
  }
  return params;
}

// One recognition with its own results. The members are destroyed in reverse order, so the state
// is freed before this object gives up its share of the context.
class WhisperRunState final : public SpeechState {
 public:
  // `model` keeps the context alive for as long as the state exists.
  WhisperRunState(std::shared_ptr<const WhisperContext> model, WhisperStatePointer state)
      : model_(std::move(model)), state_(std::move(state)) {}

  // Blocks until the recognition ends and passes on the library's code, where 0 means success. The
  // library expects mono samples at 16 kHz.
  int run(std::span<const float> samples, const SpeechRunOptions& options) override {
    const whisper_full_params params = run_parameters(options);
    return whisper_full_with_state(model_->get(), state_.get(), params, samples.data(),
                                   static_cast<int>(samples.size()));
  }

  std::optional<std::string> language() const override {
    // The library answers null for a language id it does not know, which becomes an empty
    // optional.
    const char* code = whisper_lang_str(whisper_full_lang_id_from_state(state_.get()));
    if (code == nullptr) return std::nullopt;
    return std::string(code);
  }

  // Copies the results out of the state, so the returned segments stay valid after the state is
  // gone or runs again.
  std::vector<SpeechSegment> segments() const override {
    whisper_context* context = model_->get();
    whisper_state* state = state_.get();
    std::vector<SpeechSegment> segments;
    const int count = whisper_full_n_segments_from_state(state);
    for (int i = 0; i < count; ++i) {
      SpeechSegment segment;
      // Times are in hundredths of a second, for segments and tokens alike: 150 is 1.5 seconds.
      segment.t0 = whisper_full_get_segment_t0_from_state(state, i);
      segment.t1 = whisper_full_get_segment_t1_from_state(state, i);
      segment.text = text_or_empty(whisper_full_get_segment_text_from_state(state, i));
      const int tokens = whisper_full_n_tokens_from_state(state, i);
      for (int j = 0; j < tokens; ++j) {
        const whisper_token_data data = whisper_full_get_token_data_from_state(state, i, j);
        segment.tokens.push_back({whisper_full_get_token_id_from_state(state, i, j), data.t0, data.t1,
                                  text_or_empty(whisper_full_get_token_text_from_state(context, state, i, j))});
      }
      segments.push_back(std::move(segment));
    }
    return segments;
  }

 private:
  std::shared_ptr<const WhisperContext> model_;
  WhisperStatePointer state_;
};

// Holds the loaded context through a shared pointer, so a state made here can outlive the model
// object.
class WhisperContextModel final : public SpeechModel {
 public:
  explicit WhisperContextModel(WhisperContext context)
      : context_(std::make_shared<const WhisperContext>(std::move(context))) {}

  std::int32_t end_of_text_token() const override { return whisper_token_eot(context_->get()); }

  std::unique_ptr<SpeechState> new_state() override {
    // Null when the library cannot set up a state; the caller gets null in turn.
    WhisperStatePointer state(whisper_init_state(context_->get()));
    if (!state) return nullptr;
    return std::make_unique<WhisperRunState>(context_, std::move(state));
  }

 private:
  std::shared_ptr<const WhisperContext> context_;
};

}  // namespace

WhisperEngine::WhisperEngine() {
  // Once per process: the callbacks are the library's own global settings.
  static std::once_flag whisper_log_silenced;
  // whisper and ggml keep separate log callbacks, so each is replaced under its own flag.
  static std::once_flag ggml_log_silenced;
  std::call_once(whisper_log_silenced, [] { whisper_log_set(&discard_log, nullptr); });
  std::call_once(ggml_log_silenced, [] { ggml_log_set(&discard_log, nullptr); });
}

std::shared_ptr<SpeechModel> WhisperEngine::load(const std::filesystem::path& path) {
  whisper_context_params params = whisper_context_default_params();
  params.use_gpu = true;
  params.flash_attn = false;
  params.gpu_device = 0;
  // With this off the other dtw settings have no effect; token times come from run_parameters
  // instead.
  params.dtw_token_timestamps = false;
  params.dtw_aheads_preset = WHISPER_AHEADS_NONE;
  params.dtw_n_top = -1;
  params.dtw_aheads = {0, nullptr};
  params.dtw_mem_size = 134217728;
  // The file is checked and then read through the same stream, so what the library reads is what
  // was checked.
  std::ifstream file(path, std::ios::binary);
  // The reason for a refusal is dropped here: a missing file, a refused one and a failed load all
  // give null.
  if (!file || !check_whisper_model_file(file, &ggml_type_size_of)) return nullptr;
  // The check leaves the stream at its end, while the library has to start from the first byte.
  // Flags are cleared first, because a seek on a failed stream does not move it.
  file.clear();
  file.seekg(0);
  if (!file) return nullptr;
  whisper_model_loader loader{&file, &read_model, &model_ended, &keep_model_open};
  // The library reads the whole model during this call, so the loader and the stream may be
  // locals. States are left to new_state.
  WhisperContext context(whisper_init_with_params_no_state(&loader, params));
  if (!context) return nullptr;
  return std::make_shared<WhisperContextModel>(std::move(context));
}

}  // namespace vantorix::transcription
