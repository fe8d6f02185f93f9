#pragma once

// How libx264 encodes video here: recordings and converted imports alike, so that an imported
// video plays and edits like one recorded on this computer.
namespace vantorix::platform::linux {

inline constexpr const char* kX264EncoderName = "libx264";
inline constexpr const char* kX264Preset = "veryfast";
inline constexpr const char* kX264Crf = "23";
// 0: as many threads as the encoder likes.
inline constexpr int kX264Threads = 0;
// Recordings only: at most this many threads, each coding a slice of every picture. Left to
// itself the encoder cuts a picture into one and a half slices per processor (over twenty on a
// machine of many cores), where each slice costs processor time of its own and a 1080p picture
// at 30 frames a second needs no more than four to keep up on a loaded machine.
inline constexpr int kMostRecordingEncoderThreads = 4;
// A key frame every two seconds keeps seeking in the editor quick.
inline constexpr double kKeyFrameSeconds = 2.0;
// Recordings only: the encoder holds no picture back, with no look-ahead and threads that share
// each picture's slices rather than each taking a picture of their own (which delays the output
// by one picture per thread, a second on a machine of many cores), so that what a process killed
// mid-recording loses is only the fragment of the file being collected.
inline constexpr const char* kX264NoHeldPictures = "rc-lookahead=0:sync-lookahead=0:sliced-threads=1";
// For a stream that states no frame rate.
inline constexpr double kFallbackFramesPerSecond = 30.0;

}  // namespace vantorix::platform::linux
