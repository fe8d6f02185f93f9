#include "platform/png_strips.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <vector>

// The image data of a PNG is one zlib stream, but deflate can end any part of it on a byte
// boundary (a sync flush) and adler32 checksums combine: so strips of rows are filtered and
// compressed on threads of their own and joined in order. Sub filtering reads only the row it
// filters, so no strip needs another's rows.
namespace vantorix::platform {

namespace {

using common::AppError;
using common::Result;

constexpr std::array<std::uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint8_t kSubFilter = 1;
constexpr std::size_t kIdatBytes = 1 << 20;

struct Strip {
  std::uint32_t first_row = 0;
  std::uint32_t rows = 0;
  std::vector<std::uint8_t> compressed;
  uLong adler = 1;
  std::size_t filtered_bytes = 0;
  bool is_compressed = false;
};

void append_big_endian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One chunk: length, type, data, and the CRC of type and data.
void append_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
  append_big_endian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  append_big_endian(
      out, static_cast<std::uint32_t>(crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at))));
}

// Filters the strip's rows (RGB, Sub) and deflates them; the last strip finishes the stream.
void compress_strip(Strip& strip, std::uint32_t width, std::span<const std::uint8_t> rgba, std::size_t stride,
                    int level, bool is_last) {
  const std::size_t row_bytes = std::size_t{width} * 3 + 1;
  std::vector<std::uint8_t> filtered(row_bytes * strip.rows);
  for (std::uint32_t r = 0; r < strip.rows; ++r) {
    const std::uint8_t* in = rgba.data() + std::size_t{strip.first_row + r} * stride;
    std::uint8_t* out = filtered.data() + r * row_bytes;
    out[0] = kSubFilter;
    std::uint8_t previous[3] = {0, 0, 0};
    for (std::uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const std::uint8_t value = in[std::size_t{x} * 4 + c];
        out[1 + std::size_t{x} * 3 + c] = static_cast<std::uint8_t>(value - previous[c]);
        previous[c] = value;
      }
    }
  }
  // zlib counts in 32 bits; a strip that large is no screenshot.
  if (filtered.size() > 0xFFFFFFFFu) return;
  strip.filtered_bytes = filtered.size();
  strip.adler = adler32(adler32(0, nullptr, 0), filtered.data(), static_cast<uInt>(filtered.size()));
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
  strip.compressed.resize(deflateBound(&stream, static_cast<uLong>(filtered.size())) + 16);
  stream.next_in = filtered.data();
  stream.avail_in = static_cast<uInt>(filtered.size());
  stream.next_out = strip.compressed.data();
  stream.avail_out = static_cast<uInt>(strip.compressed.size());
  const int status = deflate(&stream, is_last ? Z_FINISH : Z_SYNC_FLUSH);
  strip.is_compressed = is_last ? status == Z_STREAM_END : status == Z_OK && stream.avail_in == 0;
  strip.compressed.resize(strip.compressed.size() - stream.avail_out);
  deflateEnd(&stream);
}

}  // namespace

Result<void> encode_png_in_strips(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                                  std::size_t stride, const PngStripEncoding& encoding, const PngSink& sink) {
  if (width == 0 || height == 0) return AppError::message("the image has no pixels");
  if (stride < std::size_t{width} * 4 || rgba.size() < stride * (height - 1) + std::size_t{width} * 4) {
    return AppError::message("the pixel data holds fewer than " + std::to_string(width) + " × " +
                             std::to_string(height) + " pixels");
  }
  const std::uint32_t count = std::clamp<std::uint32_t>(encoding.strips, 1, height);
  std::vector<Strip> strips(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    strips[i].first_row = static_cast<std::uint32_t>(std::uint64_t{height} * i / count);
    strips[i].rows = static_cast<std::uint32_t>(std::uint64_t{height} * (i + 1) / count) - strips[i].first_row;
  }
  {
    std::vector<std::jthread> workers;
    for (std::uint32_t i = 1; i < count; ++i) {
      workers.emplace_back(
          [&, i] { compress_strip(strips[i], width, rgba, stride, encoding.zlib_level, i + 1 == count); });
    }
    compress_strip(strips[0], width, rgba, stride, encoding.zlib_level, count == 1);
  }
  uLong adler = adler32(0, nullptr, 0);
  for (const Strip& strip : strips) {
    if (!strip.is_compressed) return AppError::message("the image data could not be compressed");
    adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.filtered_bytes));
  }

  std::vector<std::uint8_t> head(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  append_big_endian(header, width);
  append_big_endian(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a sample, RGB, deflate, adaptive filters, not interlaced
  append_chunk(head, "IHDR", header);
  if (!sink(head)) return AppError::message("the output could not be written");
  // The zlib stream: its header (deflate, 32 KiB window, fastest), the strips, the checksum.
  std::vector<std::uint8_t> data = {0x78, 0x01};
  std::vector<std::uint8_t> chunk;
  const auto flush = [&](bool is_final) {
    while (data.size() >= kIdatBytes || (is_final && !data.empty())) {
      const std::size_t size = std::min(data.size(), kIdatBytes);
      chunk.clear();
      append_chunk(chunk, "IDAT", std::span(data).first(size));
      if (!sink(chunk)) return false;
      data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return true;
  };
  for (Strip& strip : strips) {
    data.insert(data.end(), strip.compressed.begin(), strip.compressed.end());
    std::vector<std::uint8_t>().swap(strip.compressed);
    if (!flush(false)) return AppError::message("the output could not be written");
  }
  append_big_endian(data, static_cast<std::uint32_t>(adler));
  if (!flush(true)) return AppError::message("the output could not be written");
  chunk.clear();
  append_chunk(chunk, "IEND", {});
  if (!sink(chunk)) return AppError::message("the output could not be written");
  return {};
}

}  // namespace vantorix::platform
