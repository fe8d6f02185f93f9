/*
 * Answers the two settings commands by joining the settings in effect with the model catalogue. A
 * save passes through the catalogue check, the file and then the shared settings, so a failed step
 * leaves the later ones undone. It ends in the same listing that a plain query gets.
 */
#include "transcription/transcription_settings_commands.h"

#include "settings/settings_file.h"

namespace vantorix::transcription {

TranscriptionSettingsReply list_whisper_models(Transcriber& transcriber) {
  const auto current = current_transcription_settings(transcriber);
  TranscriptionSettingsReply reply{current.model, current.auto_transcribe, {}};
  for (const WhisperModel& model : kWhisperModels) {
    // Presence is looked up anew for each reply, as nothing is cached here.
    reply.models.push_back({std::string(model.id), std::string(model.label), std::string(model.description),
                            model.size_bytes, model_file_present(transcriber.models_folder(), model)});
  }
  return reply;
}

common::Result<TranscriptionSettingsReply> save_transcription_settings(
    Transcriber& transcriber, const settings::TranscriptionSettings& settings) {
  if (auto known = find_whisper_model(settings.model); !known) return known.error();
  if (auto written = settings::write_transcription_settings(transcriber.settings_folder(), settings); !written) {
    return written.error();
  }
  {
    // The block ends the lock's life before the listing below asks for the settings again.
    auto current = transcriber.settings().lock();
    if (current.is_poisoned()) return common::AppError::message(std::string(settings::kSettingsUnavailable));
    *current = settings;
  }
  return list_whisper_models(transcriber);
}

}  // namespace vantorix::transcription
