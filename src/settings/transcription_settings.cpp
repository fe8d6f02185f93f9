/*
 * Reads and writes the record of local transcription, and decides whether a stored model id
 * belongs to the catalog.
 */
#include "settings/transcription_settings.h"

#include "settings/settings_file.h"

#include <algorithm>

namespace vantorix::settings {

bool is_transcription_model_id(std::string_view id) {
  return std::find(kTranscriptionModelIds.begin(), kTranscriptionModelIds.end(), id) != kTranscriptionModelIds.end();
}

TranscriptionSettings load_transcription_settings(const std::filesystem::path& data_folder) {
  auto stored = load_record_file<TranscriptionSettings>(data_folder / kTranscriptionSettingsFileName);
  // The fallback is whole: a file with model "tiny" and autoTranscribe false gives "base" and
  // true, not the stored flag beside a default model.
  if (!stored || !is_transcription_model_id(stored->model)) return TranscriptionSettings{};
  return *stored;
}

common::Result<void> write_transcription_settings(const std::filesystem::path& data_folder,
                                                  const TranscriptionSettings& settings) {
  return save_record_file(data_folder / kTranscriptionSettingsFileName, settings);
}

}  // namespace vantorix::settings
