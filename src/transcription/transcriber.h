#pragma once

#include "common/guarded.h"
#include "common/one_permit.h"
#include "platform/audio_conversion.h"
#include "platform/http_download.h"
#include "settings/transcription_settings.h"
#include "transcription/speech_engine.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vantorix::transcription {

// A job's cancel flag, shared by the job table, the job and the recognition's abort callback.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// The model that the last run loaded, kept so that the next run of the same model needs no load.
struct LoadedModel {
  std::string model_id;
  std::shared_ptr<SpeechModel> model;
};

// What transcription is built on; chosen by the application at start-up.
struct TranscriberServices {
  std::shared_ptr<SpeechEngine> speech_engine;
  std::shared_ptr<platform::AudioConversion> audio_conversion;
  std::shared_ptr<platform::HttpDownloads> downloads;
  // Where speech models are downloaded from (speech_models_url).
  std::string models_url;
};

// Local transcription's managed state: the settings in effect, the models folder, the table of
// queued and running jobs with their cancel flags, the permits that let one job and one model
// download run at a time, and the loaded model.
// Thread-safe: each part has its own lock, held only for a copy, a lookup or a small update
// (the loaded model's also across a load, so that a second run waits for the first load). Copies
// share the one state, so a running job keeps it alive.
class Transcriber {
 public:
  using synchronisation = common::SynchronisesItself;

  Transcriber(std::filesystem::path settings_folder, std::filesystem::path models_folder,
              settings::TranscriptionSettings settings, TranscriberServices services);

  const std::filesystem::path& settings_folder() const { return shared_->settings_folder; }
  const std::filesystem::path& models_folder() const { return shared_->models_folder; }
  const TranscriberServices& services() const { return shared_->services; }

  common::Guarded<settings::TranscriptionSettings>& settings() const { return shared_->settings; }
  common::Guarded<std::map<std::string, CancelFlag>>& jobs() const { return shared_->jobs; }
  common::Guarded<std::optional<LoadedModel>>& loaded_model() const { return shared_->loaded_model; }
  common::OnePermit& job_permit() const { return shared_->job_permit; }
  common::OnePermit& model_permit() const { return shared_->model_permit; }

 private:
  struct Shared {
    std::filesystem::path settings_folder;
    std::filesystem::path models_folder;
    TranscriberServices services;
    common::Guarded<settings::TranscriptionSettings> settings;
    common::Guarded<std::map<std::string, CancelFlag>> jobs;
    common::Guarded<std::optional<LoadedModel>> loaded_model;
    common::OnePermit job_permit;
    common::OnePermit model_permit;
  };
  std::shared_ptr<Shared> shared_;
};

// The `models` folder inside the data folder.
inline constexpr std::string_view kModelsFolderName = "models";

// The transcriber of start-up: the settings of `transcription.json` in `settings_folder` (the
// defaults when the file is missing, unreadable or names no catalogue model), models in
// `<models_base>/models` (not created here), no job and no model loaded. Never fails.
Transcriber load_transcriber(const std::filesystem::path& settings_folder, const std::filesystem::path& models_base,
                             TranscriberServices services);

// A copy of the settings in effect; the defaults when their lock is poisoned.
settings::TranscriptionSettings current_transcription_settings(const Transcriber& transcriber);

}  // namespace vantorix::transcription
