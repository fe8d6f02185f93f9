/*
 * Unpacks the executable from a release archive held entirely in memory. gunzip inflates the whole
 * archive first, then extract_release_executable reads the first 512-byte block as a tar header
 * and checks its checksum, type, name and size in turn. The offsets used with field are those of
 * the tar header layout. What comes after the member's padded body must be zeros, and just then
 * are its bytes copied out.
 */
#include "platform/linux/update_archive.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace vantorix::platform::linux {
namespace {

constexpr std::size_t kBlock = 512;
// An executable far larger than any release is a damaged or hostile archive.
constexpr std::size_t kLargestExecutable = std::size_t{2} << 30;

common::AppError failure(std::string sentence) { return common::AppError::message(std::move(sentence)); }

struct InflateCloser {
  // inflateEnd frees zlib's internal state, which the struct points to, so it must run before the
  // delete.
  void operator()(z_stream* stream) const {
    inflateEnd(stream);
    delete stream;
  }
};

// The whole decompressed stream; none when it is not gzip, is cut short or has bytes after it.
std::optional<std::vector<std::byte>> gunzip(std::span<const std::byte> compressed) {
  std::unique_ptr<z_stream, InflateCloser> stream;
  {
    // Held by a plain pointer until inflateInit2 succeeds, so inflateEnd never runs on a stream
    // that was not set up. make_unique zeroes the struct, which selects zlib's default allocators.
    auto fresh = std::make_unique<z_stream>();
    // 16 + MAX_WBITS: a gzip wrapper only.
    if (inflateInit2(fresh.get(), 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.reset(fresh.release());
  }
  stream->next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(compressed.data()));
  stream->avail_in = static_cast<uInt>(compressed.size());
  std::vector<std::byte> out;
  std::array<std::byte, 1 << 16> buffer{};
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    stream->next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream->avail_out = static_cast<uInt>(buffer.size());
    status = inflate(stream.get(), Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) return std::nullopt;
    // Only what this round produced: with 536 bytes of the 65536 still free, 65000 are appended.
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(buffer.size() - stream->avail_out));
    // Checked each round, so a small input that inflates enormously is stopped within one buffer
    // of the limit. The 2048 spare bytes leave room for the tar header and end blocks.
    if (out.size() > kLargestExecutable + 4 * kBlock) return std::nullopt;
    if (status == Z_OK && stream->avail_in == 0 && stream->avail_out != 0) return std::nullopt;  // cut short
  }
  // inflate stops at the end of the first gzip member, so a second one joined to it is refused
  // here too.
  if (stream->avail_in != 0) return std::nullopt;
  return out;
}

// Ends at the first NUL or, when the field is full, at its length. The view points into the header
// and must not outlive it.
std::string_view field(std::span<const std::byte> header, std::size_t offset, std::size_t length) {
  const auto* start = reinterpret_cast<const char*>(header.data() + offset);
  return std::string_view(start, std::find(start, start + length, '\0') - start);
}

std::optional<std::uint64_t> octal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    // Above UINT64_MAX >> 3 the multiplication by 8 would lose high bits. Below that, adding a
    // digit cannot overflow, as the low three bits are then zero.
    if (c < '0' || c > '7' || value > (UINT64_MAX >> 3)) return std::nullopt;
    value = value * 8 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

bool checksum_holds(std::span<const std::byte> header) {
  const auto stored = octal(field(header, 148, 8));
  if (!stored) return false;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    // The sum is defined with the eight checksum bytes themselves read as spaces, which add 8 * 32
    // = 256.
    sum += (i >= 148 && i < 156) ? static_cast<std::uint64_t>(' ') : std::to_integer<std::uint64_t>(header[i]);
  }
  return sum == *stored;
}

bool is_zero_block(std::span<const std::byte> block) {
  return std::all_of(block.begin(), block.end(), [](std::byte b) { return b == std::byte{0}; });
}

}  // namespace

common::Result<std::vector<std::byte>> extract_release_executable(std::span<const std::byte> archive) {
  const auto tar = gunzip(archive);
  if (!tar) return failure("the update archive is not a complete gzip file");
  const std::span<const std::byte> data(*tar);
  // Whole blocks only: this makes the first header read valid and keeps each subspan of the loop
  // below inside the data.
  if (data.size() < kBlock || data.size() % kBlock != 0) return failure("the update archive is not a tar file");

  const auto header = data.first(kBlock);
  if (is_zero_block(header) || !checksum_holds(header)) return failure("the update archive is not a tar file");
  const std::string_view type = field(header, 156, 1);
  const std::string name = std::string(field(header, 345, 155)) + std::string(field(header, 0, 100));
  // A NUL type byte, the old mark of a regular file, arrives here as an empty view. The name must
  // match exactly, so "./vantorix" is refused.
  if (!(type.empty() || type == "0") || name != kArchivedExecutableName) {
    return failure("the update archive must hold only the file " + std::string(kArchivedExecutableName));
  }
  const auto size = octal(field(header, 124, 12));
  if (!size || *size > kLargestExecutable) return failure("the update archive is damaged");
  // Rounds up to whole blocks: 1000 bytes take 1024, 1024 stay 1024 and 0 stay 0. The size limit
  // above keeps the sum from overflowing.
  const std::size_t padded = (static_cast<std::size_t>(*size) + kBlock - 1) / kBlock * kBlock;
  if (data.size() < kBlock + padded) return failure("the update archive is cut short");

  // After the one member only the end-of-archive blocks of zeros may follow.
  for (std::size_t at = kBlock + padded; at < data.size(); at += kBlock) {
    if (!is_zero_block(data.subspan(at, kBlock))) {
      return failure("the update archive must hold only the file " + std::string(kArchivedExecutableName));
    }
  }
  const auto body = data.subspan(kBlock, static_cast<std::size_t>(*size));
  return std::vector<std::byte>(body.begin(), body.end());
}

}  // namespace vantorix::platform::linux
