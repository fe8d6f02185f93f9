/*
 * Gets a project's speech samples from one of two sources. write_transcription_audio stores
 * samples sent by the interface, and prepare_transcription_audio uses that stored file first.
 * Without it, the project's media files are tried in order: each is exported to m4a, converted to
 * wav and decoded, until one yields sound. The temporary files have fixed names in the project
 * folder, so two preparations of one project must not overlap.
 */
#include "transcription/audio_preparation.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/remove_quietly.h"
#include "common/whole_file.h"
#include "library/project/project_store.h"
#include "library/project/record_file.h"
#include "transcription/wav_samples.h"

#include <array>
#include <span>

namespace vantorix::transcription {
namespace {

constexpr std::string_view kUnreadableAudio = "This video's audio could not be read. Open it in the editor and retry.";
constexpr std::string_view kExpectedAudioSamples = "Expected audio samples";
constexpr std::string_view kEmptyOrTooLong = "The decoded audio is empty or too long";
// Covers the whole of any file.
constexpr double kWholeFileMs = 1e12;

std::span<const std::byte> bytes_of(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// A NUL is refused as well as a slash, because system calls would end the path there and open a
// different name.
bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// The samples of one media file, or false when it has no sound.
common::Result<std::optional<std::vector<float>>> samples_of_media(const std::filesystem::path& media,
                                                                   const std::filesystem::path& folder,
                                                                   platform::AudioConversion& conversion) {
  const auto m4a = folder / kExportedAudioFileName;
  const auto wav = folder / kSpeechWavFileName;
  const std::array<platform::AudioRange, 1> whole = {{{0, kWholeFileMs}}};
  auto exported = conversion.export_audio(media, whole, m4a);
  // An error and a plain "no sound" both clear whatever the export left, but only the error is a
  // failure. The empty optional tells the caller to try the next file.
  if (!exported || !*exported) {
    common::remove_quietly(m4a);
    common::remove_quietly(wav);
    if (!exported) return exported.error();
    return std::optional<std::vector<float>>{};
  }
  // The lambda gathers three early exits into one result, so the removals below run whether
  // conversion, reading or decoding failed or all went well.
  auto samples = [&]() -> common::Result<std::vector<float>> {
    if (auto converted = conversion.convert_to_speech_wav(m4a, wav); !converted) return converted.error();
    auto bytes = common::read_whole_file(wav);
    if (!bytes) return bytes.error();
    return decode_wav_samples(bytes_of(*bytes));
  }();
  common::remove_quietly(m4a);
  common::remove_quietly(wav);
  if (!samples) return samples.error();
  return std::optional<std::vector<float>>(*std::move(samples));
}

}  // namespace

std::vector<std::string> transcription_media_files(const library::Project& project) {
  std::vector<std::string> names;
  // The order is the order of preference: a separate audio file is tried before the sound of the
  // screen or camera recording. Absent names are left out.
  for (const auto* name : {&project.files.audio, &project.files.screen, &project.files.camera}) {
    if (*name) names.push_back(**name);
  }
  return names;
}

bool is_transcribable_media(std::string_view file_name) {
  if (!is_plain_name(file_name)) return false;
  // The last dot counts: "clip.old.MP4" gives "mp4". A name without a dot gets an empty extension
  // and is refused.
  const auto dot = file_name.rfind('.');
  const std::string extension = dot == std::string_view::npos ? "" : common::ascii_lower(file_name.substr(dot + 1));
  return extension == "mp4" || extension == "mov" || extension == "m4v" || extension == "m4a";
}

common::Result<std::vector<float>> prepare_transcription_audio(const library::Project& project,
                                                               const std::filesystem::path& folder,
                                                               platform::AudioConversion& conversion) {
  const auto stored = folder / kStoredSamplesFileName;
  // Stored samples serve one job: they are removed once read, so the next job without new ones
  // goes to the media files. A failed read also falls through to the media.
  if (auto bytes = common::read_whole_file(stored)) {
    common::remove_quietly(stored);
    return little_endian_floats(bytes_of(*bytes));
  }
  const auto names = transcription_media_files(project);
  bool tried = false;
  for (const std::string& name : names) {
    // A skipped name leaves `tried` false, which decides the message at the end.
    if (!is_transcribable_media(name)) continue;
    auto media = library::record_file_path(folder, name);
    if (!media) return media.error();
    auto samples = samples_of_media(*media, folder, conversion);
    if (!samples) return samples.error();
    if (*samples) return **std::move(samples);
    tried = true;
  }
  // A project with only a silent "talk.mp4", or with no media names, has no audio. One with only
  // "talk.webm" was never tried, so its audio is reported as unreadable instead.
  if (tried || names.empty()) return common::AppError::message(std::string(kNoAudioToTranscribe));
  return common::AppError::message(std::string(kUnreadableAudio));
}

common::Result<void> write_transcription_audio(const library::Library& library,
                                               const library::RawBodyRequest& request) {
  auto id = request.header(library::kProjectIdHeader);
  if (!id) return id.error();
  if (!request.bytes) return common::AppError::message(std::string(kExpectedAudioSamples));
  const std::uint64_t size = request.bytes->size();
  // A sample takes 4 bytes, so 6 bytes would be one and a half samples. The limit itself passes:
  // 921,600,000 / 4 / 16,000 is 14,400 seconds, or 4 hours.
  if (size == 0 || size % 4 != 0 || size > kMaxStoredSampleBytes) {
    return common::AppError::message(std::string(kEmptyOrTooLong));
  }
  auto folder = library::project_dir_for_id(library, *id);
  if (!folder) return folder.error();
  // The project's content is not used; reading it keeps samples out of a folder whose project
  // record cannot be read.
  if (auto project = library::read_project_file(library, *id); !project) return project.error();
  return common::write_file_atomic(*folder / kStoredSamplesFileName, bytes_of(*request.bytes));
}

}  // namespace vantorix::transcription
