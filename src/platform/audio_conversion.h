#pragma once

#include "common/result.h"

#include <filesystem>
#include <span>

// The sound of recordings taken out of their media files: stretches of it as an AAC audio file,
// and an audio file turned into the 16 kHz mono float WAV that speech recognition reads.
namespace vantorix::platform {

// A stretch of a media file's own timeline, in milliseconds. Ends past the file's length are
// taken at its end; a start that is not a number counts as the end.
struct AudioRange {
  double start_ms = 0;
  double end_ms = 0;
};

// Thread-safe: calls are independent. Every call blocks on the disk: run it on the blocking pool.
class AudioConversion {
 public:
  virtual ~AudioConversion() = default;

  // Writes the first audio track's stretches (each under 1 ms after clamping skipped), joined in
  // order, as an AAC M4A file at `output` (replaced). False when there is nothing to write: no
  // audio track, or less than 1 ms left. Fails with "Could not read the recording's audio: {}"
  // or "Could not export the audio: {}" (the output is then removed).
  virtual common::Result<bool> export_audio(const std::filesystem::path& media, std::span<const AudioRange> ranges,
                                            const std::filesystem::path& output) = 0;

  // Writes the audio of `source` as a WAVE file of little-endian 32-bit floats, one channel,
  // 16,000 per second, at `wav` (replaced). Fails with "Could not convert the audio: {}".
  virtual common::Result<void> convert_to_speech_wav(const std::filesystem::path& source,
                                                     const std::filesystem::path& wav) = 0;
};

}  // namespace vantorix::platform
