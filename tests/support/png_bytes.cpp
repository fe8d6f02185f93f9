/*
 * Builds a small PNG in memory, byte by byte, with zlib supplying the compression and the
 * checksums. The signature comes first, then the IHDR, IDAT and IEND chunks in the order PNG
 * demands.
 */
#include "support/png_bytes.h"

#include <zlib.h>

#include <array>
#include <string_view>
#include <vector>

namespace vantorix::test_support {
namespace {

void append_big_endian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void append_chunk(std::string& out, std::string_view type, const std::string& data) {
  append_big_endian(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data, while the length before them counts the data alone.
  const std::string typed = std::string(type) + data;
  out += typed;
  const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
  append_big_endian(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string png_bytes(std::uint32_t width, std::uint32_t height) {
  // The length is given because the signature is binary; for the header fields below it is
  // essential, as they contain zero bytes that would end a plain literal early.
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  append_big_endian(header, width);
  append_big_endian(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  append_chunk(out, "IHDR", header);
  // One row of transparent black: the filter byte and the pixels.
  const std::vector<Bytef> row(1 + std::size_t{width} * 4, 0);
  // compressBound gives the worst case, so the row fits; compress then lowers packed_size to the
  // bytes used.
  std::vector<Bytef> packed(compressBound(static_cast<uLong>(row.size())));
  uLongf packed_size = static_cast<uLongf>(packed.size());
  compress(packed.data(), &packed_size, row.data(), static_cast<uLong>(row.size()));
  append_chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packed_size));
  append_chunk(out, "IEND", "");
  return out;
}

}  // namespace vantorix::test_support
