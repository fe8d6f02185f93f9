/*
 * Finds a catalogue row by its id and judges from size alone whether its file is in place.
 */
#include "transcription/model_catalogue.h"

#include <string>
#include <system_error>

namespace vantorix::transcription {

common::Result<WhisperModel> find_whisper_model(std::string_view id) {
  for (const WhisperModel& model : kWhisperModels) {
    // Returns a copy of the row, whose views point at string literals and so stay valid.
    if (model.id == id) return model;
  }
  return common::AppError::message("Unknown transcription model " + std::string(id));
}

bool model_file_present(const std::filesystem::path& models_folder, const WhisperModel& model) {
  std::error_code error;
  const auto size = std::filesystem::file_size(models_folder / model.file_name, error);
  // The error comes first because file_size gives no usable size when it fails, as for a missing
  // file.
  return !error && size == model.size_bytes;
}

}  // namespace vantorix::transcription
