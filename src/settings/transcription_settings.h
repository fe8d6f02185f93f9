#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kTranscriptionSettingsFileName = "transcription.json";

// The speech models of the transcription catalog, by id. The catalog's other details belong to
// transcription; a stored model must be one of these.
inline constexpr std::array<std::string_view, 3> kTranscriptionModelIds = {"base", "small", "large-v3-turbo"};

bool is_transcription_model_id(std::string_view id);

// Local transcription (`transcription.json`). Both keys are required; the initializers are the
// defaults used when the file cannot be used.
struct TranscriptionSettings {
  std::string model = "base";
  bool auto_transcribe = true;

  friend bool operator==(const TranscriptionSettings&, const TranscriptionSettings&) = default;
};

constexpr auto json_record(json::Tag<TranscriptionSettings>) {
  return json::record<TranscriptionSettings>("TranscriptionSettings",
                                             json::required("model", &TranscriptionSettings::model),
                                             json::required("autoTranscribe", &TranscriptionSettings::auto_transcribe));
}

// `transcription.json` of the data folder; the defaults when it is missing, does not read or
// names a model outside the catalog.
TranscriptionSettings load_transcription_settings(const std::filesystem::path& data_folder);
// Replaces `transcription.json` with the pretty record; a File error leaves the old file.
common::Result<void> write_transcription_settings(const std::filesystem::path& data_folder,
                                                  const TranscriptionSettings& settings);

}  // namespace vantorix::settings
