#pragma once

#include "platform/audio_conversion.h"

namespace vantorix::platform::linux {

// Audio through the FFmpeg libraries: AAC sound is copied packet by packet into the M4A file
// (other codecs are encoded as AAC), and the WAV for speech recognition is decoded and
// resampled by libswresample. Thread-safe: calls are independent.
class FfmpegAudioConversion final : public AudioConversion {
 public:
  common::Result<bool> export_audio(const std::filesystem::path& media, std::span<const AudioRange> ranges,
                                    const std::filesystem::path& output) override;
  common::Result<void> convert_to_speech_wav(const std::filesystem::path& source,
                                             const std::filesystem::path& wav) override;
};

}  // namespace vantorix::platform::linux
