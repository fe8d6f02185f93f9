#pragma once

#include "common/result.h"
#include "library/export/raw_body_request.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "platform/audio_conversion.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The audio of a project as speech recognition needs it: 32-bit float samples, one channel,
// 16,000 per second.
namespace vantorix::transcription {

// Samples the interface decoded itself, kept in the project folder until a job reads them.
inline constexpr std::string_view kStoredSamplesFileName = "transcript-audio.f32";
// What one media file becomes on its way to samples; removed on every path.
inline constexpr std::string_view kExportedAudioFileName = "transcribe-audio.m4a";
inline constexpr std::string_view kSpeechWavFileName = "transcribe-audio.wav";
// 4 hours of samples.
inline constexpr std::uint64_t kMaxStoredSampleBytes = 921600000;

inline constexpr std::string_view kNoAudioToTranscribe = "This video has no audio to transcribe.";

// The present names of `files.audio`, `files.screen` and `files.camera`, in that order.
std::vector<std::string> transcription_media_files(const library::Project& project);

// Whether the core reads the file's sound itself: a plain name inside the project folder (no
// folder part, not "." or "..") whose extension is mp4, mov, m4v or m4a in any ASCII case.
// Any other name is left to the interface, which decodes it.
bool is_transcribable_media(std::string_view file_name);

// The samples of the project: the stored ones of the interface when there are any (then removed),
// else the sound of the first media file that has some. Fails with "This video has no audio to
// transcribe.", "This video's audio could not be read. Open it in the editor and retry.", the
// conversion's sentences or a file error; the temporary audio files never stay. Blocking.
common::Result<std::vector<float>> prepare_transcription_audio(const library::Project& project,
                                                               const std::filesystem::path& folder,
                                                               platform::AudioConversion& conversion);

// Command `write_transcription_audio`: stores the interface's samples (header x-project-id, body
// the little-endian floats) in the project folder through a temporary file and a rename, so a job
// never reads half of them. Fails with "Missing x-project-id", "Expected audio samples", "The
// decoded audio is empty or too long", the project's own errors or a file error.
common::Result<void> write_transcription_audio(const library::Library& library, const library::RawBodyRequest& request);

}  // namespace vantorix::transcription
