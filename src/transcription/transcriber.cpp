/*
 * Builds the one state block that all copies of a transcriber point to, and gives out its settings
 * by value, so that callers work on a snapshot without holding the lock.
 */
#include "transcription/transcriber.h"

namespace vantorix::transcription {

Transcriber::Transcriber(std::filesystem::path settings_folder, std::filesystem::path models_folder,
                         settings::TranscriptionSettings settings, TranscriberServices services)
    : shared_(std::make_shared<Shared>()) {
  // The block is filled before a copy of this object can exist, so no other thread sees it half
  // set.
  shared_->settings_folder = std::move(settings_folder);
  shared_->models_folder = std::move(models_folder);
  shared_->services = std::move(services);
  *shared_->settings.lock() = std::move(settings);
}

Transcriber load_transcriber(const std::filesystem::path& settings_folder, const std::filesystem::path& models_base,
                             TranscriberServices services) {
  return Transcriber(settings_folder, models_base / kModelsFolderName,
                     settings::load_transcription_settings(settings_folder), std::move(services));
}

settings::TranscriptionSettings current_transcription_settings(const Transcriber& transcriber) {
  auto settings = transcriber.settings().lock();
  // The value behind a poisoned lock is not used.
  if (settings.is_poisoned()) return settings::TranscriptionSettings{};
  return *settings;
}

}  // namespace vantorix::transcription
