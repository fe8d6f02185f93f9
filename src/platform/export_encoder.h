#pragma once

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

// Encoding an exported video from the pictures and sound the interface renders: the web views'
// own encoders are not used where they lose frames, so the core writes the file.
namespace vantorix::platform {

// The containers an export writes. Each has its codecs: MP4 and MOV take H.264 and AAC, WebM
// takes VP9 and Opus.
enum class ExportContainer { Mp4, Mov, Webm };

struct ExportEncoderSettings {
  ExportContainer container = ExportContainer::Mp4;
  std::uint32_t width = 0;  // even, at least 2
  std::uint32_t height = 0;
  std::uint32_t frames_per_second = 30;
  // The most the video may take on average, bit/s; still pictures take far less.
  std::uint64_t video_bitrate = 0;
  // 0: the file has no sound track. Sound is 48 kHz stereo.
  std::uint32_t audio_bitrate = 0;

  friend bool operator==(const ExportEncoderSettings&, const ExportEncoderSettings&) = default;
};

inline constexpr int kExportAudioRate = 48000;
inline constexpr int kExportAudioChannels = 2;

// One file being written. Thread rule: one thread at a time.
class ExportEncoder {
 public:
  virtual ~ExportEncoder() = default;
  // The next frame as BT.709 limited-range YUV 4:2:0 planes, packed: Y (width × height), then U
  // and V (each half the width × half the height); frames follow each other at the frame rate
  // from time zero. `is_key_frame` asks for a picture that needs no other (a cut).
  virtual common::Result<void> add_frame(std::span<const std::uint8_t> yuv420, bool is_key_frame) = 0;
  // The next sound, interleaved stereo float samples, following the sound given before.
  virtual common::Result<void> add_audio(std::span<const float> interleaved) = 0;
  // Encodes what is held back and completes the file. Nothing may be added afterwards.
  virtual common::Result<void> finish() = 0;
};

// Thread-safe: files opened are independent.
class ExportEncoders {
 public:
  virtual ~ExportEncoders() = default;
  // Creates `file` (replacing it) for the settings. Fails with the library's description when a
  // codec is missing or the file cannot be created.
  virtual common::Result<std::unique_ptr<ExportEncoder>> open(const ExportEncoderSettings& settings,
                                                              const std::filesystem::path& file) = 0;
};

}  // namespace vantorix::platform
