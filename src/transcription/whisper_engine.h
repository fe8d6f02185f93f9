#pragma once

#include "transcription/speech_engine.h"

namespace vantorix::transcription {

// The speech engine on whisper.cpp (CPU). Creating one silences the library's log once per
// process. Thread-safe.
class WhisperEngine final : public SpeechEngine {
 public:
  WhisperEngine();
  std::shared_ptr<SpeechModel> load(const std::filesystem::path& path) override;
};

}  // namespace vantorix::transcription
