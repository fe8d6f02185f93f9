#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "settings/transcription_settings.h"
#include "transcription/model_catalogue.h"
#include "transcription/transcriber.h"

#include <string>
#include <vector>

namespace vantorix::transcription {

// The answer of both settings commands: the settings in effect and the catalogue with what is
// downloaded.
struct TranscriptionSettingsReply {
  std::string model;
  bool auto_transcribe = true;
  std::vector<WhisperModelEntry> models;
};

constexpr auto json_record(json::Tag<TranscriptionSettingsReply>) {
  using R = TranscriptionSettingsReply;
  return json::record<R>("TranscriptionSettingsReply", json::required("model", &R::model),
                         json::required("autoTranscribe", &R::auto_transcribe), json::required("models", &R::models));
}

// Commands `transcription_settings` and `save_transcription_settings`. Main thread.
TranscriptionSettingsReply list_whisper_models(Transcriber& transcriber);

// Refuses an id outside the catalogue ("Unknown transcription model {}") and changes nothing;
// writes `transcription.json` (a File error keeps the settings in effect), then applies it;
// "Settings are unavailable" when the settings' lock is poisoned (the file holds the new ones).
common::Result<TranscriptionSettingsReply> save_transcription_settings(Transcriber& transcriber,
                                                                       const settings::TranscriptionSettings& settings);

}  // namespace vantorix::transcription
