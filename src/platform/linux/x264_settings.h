#pragma once

// How libx264 encodes video here: recordings and converted imports alike, so that an imported
// video plays and edits like one recorded on this computer.
namespace vantorix::platform::linux {

inline constexpr const char* kX264EncoderName = "libx264";
inline constexpr const char* kX264Preset = "veryfast";
inline constexpr const char* kX264Crf = "23";
// 0: as many threads as the encoder likes.
inline constexpr int kX264Threads = 0;
// A key frame every two seconds keeps seeking in the editor quick.
inline constexpr double kKeyFrameSeconds = 2.0;
// For a stream that states no frame rate.
inline constexpr double kFallbackFramesPerSecond = 30.0;

}  // namespace vantorix::platform::linux
