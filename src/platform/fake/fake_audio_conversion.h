#pragma once

#include "platform/audio_conversion.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// Media files are text files here: their audio is the samples listed in a side table by file
// name; a name without an entry has no audio track. The export writes the samples as floats; the
// conversion wraps them in a WAV file, or fails with the reason it was told.
// Thread-safe.
class FakeAudioConversion final : public AudioConversion {
 public:
  // The audio of every media file with this name.
  void set_audio(const std::string& file_name, std::vector<float> samples);
  // The next conversions fail with this reason (none: they work again).
  void fail_conversions(std::optional<std::string> reason);
  // The media files exported so far, in order.
  std::vector<std::filesystem::path> exported() const;

  common::Result<bool> export_audio(const std::filesystem::path& media, std::span<const AudioRange> ranges,
                                    const std::filesystem::path& output) override;
  common::Result<void> convert_to_speech_wav(const std::filesystem::path& source,
                                             const std::filesystem::path& wav) override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<float>> audio_;
  std::optional<std::string> failure_;
  std::vector<std::filesystem::path> exported_;
};

}  // namespace vantorix::platform::fake
