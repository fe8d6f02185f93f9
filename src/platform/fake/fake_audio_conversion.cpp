/*
 * Stands in for audio conversion with plain file writes and no codec. An export looks up samples
 * by the media's file name and writes them as raw floats; a conversion reads such bytes back and
 * puts a WAV header before them. The mutex covers only the scripted values and the export record,
 * so file access runs outside it.
 */
#include "platform/fake/fake_audio_conversion.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vantorix::platform::fake {
namespace {

// Lowest byte first, as RIFF requires: 36 becomes 24 00 00 00 in hex.
void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void put_u16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

void FakeAudioConversion::set_audio(const std::string& file_name, std::vector<float> samples) {
  std::lock_guard lock(mutex_);
  audio_[file_name] = std::move(samples);
}

void FakeAudioConversion::fail_conversions(std::optional<std::string> reason) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(reason);
}

std::vector<std::filesystem::path> FakeAudioConversion::exported() const {
  std::lock_guard lock(mutex_);
  return exported_;
}

common::Result<bool> FakeAudioConversion::export_audio(const std::filesystem::path& media,
                                                       std::span<const AudioRange> ranges,
                                                       const std::filesystem::path& output) {
  std::vector<float> samples;
  {
    std::lock_guard lock(mutex_);
    // Noted before the lookup, so media that turn out to have no audio are listed as well.
    exported_.push_back(media);
    auto found = audio_.find(media.filename().string());
    // The ranges matter only by being present: any non-empty list exports the whole sample list,
    // uncut.
    if (found == audio_.end() || ranges.empty()) return false;
    // Copied so that the write below needs no lock.
    samples = found->second;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
  if (!out) return common::AppError::message("Could not export the audio: the output cannot be written");
  return true;
}

common::Result<void> FakeAudioConversion::convert_to_speech_wav(const std::filesystem::path& source,
                                                                const std::filesystem::path& wav) {
  {
    std::lock_guard lock(mutex_);
    // The reason is not used up: each conversion fails until fail_conversions() is given none.
    if (failure_) return common::AppError::message("Could not convert the audio: " + *failure_);
  }
  std::ifstream in(source, std::ios::binary);
  const std::string samples((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string file = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. Two samples, 8 bytes, give 44.
  put_u32(file, static_cast<std::uint32_t>(36 + samples.size()));
  file += "WAVEfmt ";
  put_u32(file, 16);
  // Format 3 is IEEE float; the 1 after it is the channel count.
  put_u16(file, 3);
  put_u16(file, 1);
  put_u32(file, 16000);
  // Bytes per second: 16000 samples of 4 bytes each.
  put_u32(file, 64000);
  put_u16(file, 4);
  put_u16(file, 32);
  file += "data";
  put_u32(file, static_cast<std::uint32_t>(samples.size()));
  file += samples;
  std::ofstream out(wav, std::ios::binary | std::ios::trunc);
  out << file;
  if (!out) return common::AppError::message("Could not convert the audio: the WAV file cannot be written");
  return {};
}

}  // namespace vantorix::platform::fake
