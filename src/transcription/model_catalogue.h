#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vantorix::transcription {

namespace json = common::json;

// One speech model that transcription can download and run: the published whisper.cpp model file
// of that name, checked against its size and SHA-256 digest after every download.
struct WhisperModel {
  std::string_view id;
  std::string_view label;  // shown in the model picker
  std::string_view description;
  std::string_view file_name;  // inside the models folder
  std::string_view sha256;     // of the whole file, 64 lower-case hexadecimal characters
  std::uint64_t size_bytes;
};

// The catalogue, in the order the picker lists it. Stored settings name its ids.
inline constexpr std::array<WhisperModel, 3> kWhisperModels = {{
    {"base", "Fast", "Whisper base. Quick on any computer; good for clear speech.", "ggml-base.bin",
     "60ed5bc3dd14eea856493d334349b405782ddcaf0028d4b5df4088345fba2efe", 147951465},
    {"small", "Balanced", "Whisper small. More accurate, about three times slower.", "ggml-small.bin",
     "1be3a9b2063867b937e64e2ec7483364a79917e157fa98c5d94b5c1fffea987b", 487601967},
    {"large-v3-turbo", "Best", "Whisper large-v3 turbo (quantized). The most accurate; best on a fast processor.",
     "ggml-large-v3-turbo-q5_0.bin", "394221709cd5ad1f40c46e6031ca61bce88931e6e088c188294c6d5a55ffa7e2", 574041195},
}};

// The row whose id equals `id` byte for byte, or "Unknown transcription model {id}".
// Thread-safe: pure.
common::Result<WhisperModel> find_whisper_model(std::string_view id);

// Whether the row's complete file is in place: `<models folder>/<file name>` (links followed) has
// exactly the catalogue size. The digest is checked once, after the download, never here.
// Thread-safe; touches the disk.
bool model_file_present(const std::filesystem::path& models_folder, const WhisperModel& model);

// A catalogue row as the interface lists it (no file name, no digest).
struct WhisperModelEntry {
  std::string id;
  std::string label;
  std::string description;
  std::uint64_t size_bytes = 0;
  bool downloaded = false;
};

constexpr auto json_record(json::Tag<WhisperModelEntry>) {
  using E = WhisperModelEntry;
  return json::record<E>("WhisperModelEntry", json::required("id", &E::id), json::required("label", &E::label),
                         json::required("description", &E::description), json::required("sizeBytes", &E::size_bytes),
                         json::required("downloaded", &E::downloaded));
}

}  // namespace vantorix::transcription
