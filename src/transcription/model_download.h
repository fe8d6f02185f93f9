#pragma once

#include "common/result.h"
#include "platform/http_download.h"
#include "transcription/model_catalogue.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::transcription {

// The public whisper.cpp model repository, which serves the catalogue's files by name.
inline constexpr std::string_view kDefaultSpeechModelsUrl = "https://huggingface.co/ggerganov/whisper.cpp/resolve/main";

// The base address of model downloads: `configured` (VANTORIX_SPEECH_MODELS_URL) when it is an
// https address, or an http address of 127.0.0.1; the public repository otherwise. No trailing "/".
std::string speech_models_url(std::optional<std::string_view> configured);

struct ModelDownload {
  WhisperModel model;
  std::filesystem::path models_folder;
  std::string base_url;
  // Read before each piece of the body is written, and about once a second while none arrives;
  // set, the download stops and its part is removed.
  const std::atomic<bool>* cancel = nullptr;
  // Received bytes over the expected ones, at most once per 4 MiB; can pass 1.
  std::function<void(double fraction)> on_progress;
};

// Fetches `<base>/<file name>` into `<file name>.part` (truncated first), checks its size and
// SHA-256 against the catalogue and renames it into place; gives the model file's path. Fails
// with "The model download was refused ({code} {reason})" (nothing written), "cancelled" or
// "The downloaded model was damaged or incomplete. Retry to download it again." (the part file
// removed; also at once when the body runs past the catalogue size), a network or a file error
// (the part file may stay, the next attempt truncates it). Blocking.
common::Result<std::filesystem::path> download_whisper_model(platform::HttpDownloads& http,
                                                             const ModelDownload& download);

// The file's SHA-256 as 64 lower-case hexadecimal characters, read in 1 MiB pieces; a file error
// when it cannot be opened or read. Blocking.
common::Result<std::string> sha256_file_hex(const std::filesystem::path& file);

}  // namespace vantorix::transcription
