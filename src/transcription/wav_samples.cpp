/*
 * Walks the chunks of an in-memory WAV file until it meets the data chunk, then turns that chunk's
 * bytes into floats and averages the channels. The format chunk has to come first, because its
 * values decide whether the data can be read and how many samples make a frame. The byte helpers
 * check no bounds themselves; the walk does that before it calls them.
 */
#include "transcription/wav_samples.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace vantorix::transcription {
namespace {

constexpr std::string_view kNotWav = "The decoded audio is not a valid WAV file";
constexpr std::string_view kNotFloat = "The decoded audio is not 32-bit float";
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Starts at the highest byte, so the first byte in the file ends up lowest: 10 01 00 00 in hex
// gives 0x110.
std::uint32_t read_u32(std::span<const std::byte> bytes, std::uint64_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + static_cast<std::uint64_t>(i)]);
  return value;
}

std::uint16_t read_u16(std::span<const std::byte> bytes, std::uint64_t at) {
  return static_cast<std::uint16_t>(std::to_integer<std::uint16_t>(bytes[at]) |
                                    (std::to_integer<std::uint16_t>(bytes[at + 1]) << 8));
}

bool has_id(std::span<const std::byte> bytes, std::uint64_t at, std::string_view id) {
  return std::memcmp(bytes.data() + at, id.data(), 4) == 0;
}

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint16_t bits = 0;
};

// One channel, or a declared count of zero, returns the samples as they are. Otherwise a stereo
// frame of 0.2 and 0.6 becomes 0.4.
std::vector<float> mixed_to_mono(std::vector<float> samples, std::uint16_t channels) {
  if (channels < 2) return samples;
  std::vector<float> mono;
  mono.reserve(samples.size() / channels);
  // An incomplete last frame is dropped: five stereo samples give two mono ones.
  for (std::size_t frame = 0; frame + channels <= samples.size(); frame += channels) {
    float sum = 0;
    for (std::uint16_t c = 0; c < channels; ++c) sum += samples[frame + c];
    mono.push_back(sum / static_cast<float>(channels));
  }
  return mono;
}

}  // namespace

std::vector<float> little_endian_floats(std::span<const std::byte> bytes) {
  std::vector<float> samples(bytes.size() / 4);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
  } else {
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::bit_cast<float>(read_u32(bytes, i * 4));
  }
  return samples;
}

common::Result<std::vector<float>> decode_wav_samples(std::span<const std::byte> file) {
  const std::uint64_t size = file.size();
  // 20 bytes are the 12 of the file header plus one 8-byte chunk header.
  if (size < 20 || !has_id(file, 0, "RIFF") || !has_id(file, 8, "WAVE")) {
    return common::AppError::message(std::string(kNotWav));
  }
  std::optional<Format> format;
  std::uint64_t at = 12;
  while (true) {
    // Running out of chunks before any data chunk ends here too, so the loop cannot go on past the
    // file.
    if (at + 8 > size) return common::AppError::message(std::string(kNotWav));
    const std::uint64_t declared = read_u32(file, at + 4);
    const std::uint64_t body = at + 8;
    const std::uint64_t body_end = std::min(body + declared, size);
    if (has_id(file, at, "data")) {
      if (!format) return common::AppError::message(std::string(kNotWav));
      if (format->bits != 32 || (format->tag != kFormatFloat && format->tag != kFormatExtensible)) {
        return common::AppError::message(std::string(kNotFloat));
      }
      return mixed_to_mono(little_endian_floats(file.subspan(body, body_end - body)), format->channels);
    }
    // The last field read ends at byte 16 of the body, so a shorter chunk is passed over.
    if (has_id(file, at, "fmt ") && body_end - body >= 16) {
      format = Format{read_u16(file, body), read_u16(file, body + 2), read_u16(file, body + 14)};
    }
    // Chunks are padded to an even length: with a body at 20 and a declared size of 5, the next
    // one starts at 26. The sum is 64-bit, so a size near the 32-bit limit does not wrap.
    at = body + declared + (declared % 2);
  }
}

}  // namespace vantorix::transcription
