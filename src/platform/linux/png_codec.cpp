/*
 * Decodes and encodes PNG images with libpng, reading from a span in memory and writing through a
 * sink callback. One Codec serves libpng as both error and I/O pointer, so the callbacks find the
 * input position, the sink and the message buffer through it. A libpng failure jumps back into the
 * stage that is running, which returns false, and its caller builds the error from the Codec's
 * message. Decoding runs in two stages, because the pixel buffer between them is sized from what
 * the first one read.
 */
#include "platform/image_codecs.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// libpng reports errors by a long jump out of its calls. Every function that sets the jump point
// holds only trivially destructible locals, so the jump skips no destructor; memory that must
// survive it (pixels, row pointers) is owned by the caller.
namespace vantorix::platform {

namespace {

using common::AppError;
using common::Result;

constexpr std::array<std::uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};
// Includes the terminator: snprintf cuts a longer text to 199 characters.
constexpr std::size_t kMessageSize = 200;

// What a libpng call needs besides its own structures: where the input is, and the failure text.
struct Codec {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::span<const std::uint8_t> input;
  // Bytes already handed to libpng; it stays at or below input.size(), so the subtraction in
  // read_input cannot wrap.
  std::size_t offset = 0;
  const PngSink* sink = nullptr;
  // Filled before the jump and read after it, so it lives here and not in a frame the jump
  // discards.
  char message[kMessageSize] = {};
};

// libpng does not allow its error handler to return. The jump lands at the point set last, so each
// stage must set its own before it calls libpng.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* codec = static_cast<Codec*>(png_get_error_ptr(png));
  std::snprintf(codec->message, kMessageSize, "%s", message != nullptr ? message : "unknown PNG error");
  std::longjmp(png_jmpbuf(png), 1);
}

// Warnings (a bad CRC in an ancillary chunk, an unknown chunk) do not stop reading.
void on_warning(png_structp, png_const_charp) {}

// Hands over the whole length or nothing: with 10 bytes of input and offset 8, a request for 4
// finds 2 left and fails before the copy. png_error does not return.
void read_input(png_structp png, png_bytep into, png_size_t length) {
  auto* codec = static_cast<Codec*>(png_get_io_ptr(png));
  if (codec->input.size() - codec->offset < length) png_error(png, "the data ends before the image does");
  std::memcpy(into, codec->input.data() + codec->offset, length);
  codec->offset += length;
}

// A sink that returns false ends the encoding: png_error jumps back into write_all, which returns
// false.
void write_output(png_structp png, png_bytep bytes, png_size_t length) {
  auto* codec = static_cast<Codec*>(png_get_io_ptr(png));
  if (!(*codec->sink)(std::span<const std::uint8_t>(bytes, length))) png_error(png, "the output could not be written");
}

// Does nothing, but has to exist: given a null flush function, libpng uses its default, which
// takes the I/O pointer for a FILE.
void flush_output(png_structp) {}

AppError failure(const Codec& codec) { return AppError::message(codec.message); }

// Owns a reader's structures.
class PngReader {
 public:
  explicit PngReader(std::span<const std::uint8_t> bytes) {
    codec_.input = bytes;
    codec_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &codec_, on_error, on_warning);
    if (codec_.png != nullptr) codec_.info = png_create_info_struct(codec_.png);
    if (codec_.info == nullptr) std::snprintf(codec_.message, kMessageSize, "the PNG reader could not start");
  }
  // libpng keeps the address of codec_, and the destructor frees the structures, so a copy would
  // share both.
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&codec_.png, codec_.info != nullptr ? &codec_.info : nullptr, nullptr); }

  // The info structure is created only after the read structure, so this one test covers both.
  bool is_ready() const { return codec_.info != nullptr; }
  Codec& codec() { return codec_; }

 private:
  Codec codec_;
};

// Reads up to the image data, with the expansions of DecodedPng set up when `expand` is true.
bool read_info(Codec& codec, bool expand) {
  if (setjmp(png_jmpbuf(codec.png)) != 0) return false;
  png_set_read_fn(codec.png, &codec, read_input);
  // Each side may be as long as a signed 32-bit number allows; decode_png limits the product of
  // the two instead.
  png_set_user_limits(codec.png, 0x7fffffff, 0x7fffffff);
  png_set_chunk_malloc_max(codec.png, kPngChunkMemoryLimit);
  png_read_info(codec.png, codec.info);
  if (expand) {
    // Palette entries become RGB, low-depth grey becomes 8 bits and a transparency chunk becomes
    // alpha; with 16-bit samples cut to 8, each channel takes one byte.
    png_set_expand(codec.png);
    png_set_strip_16(codec.png);
    png_set_interlace_handling(codec.png);
    // Must follow the transformations: it makes info describe the rows as they will come out,
    // which decode_png relies on for channels and row size.
    png_read_update_info(codec.png, codec.info);
  }
  return true;
}

bool read_rows(Codec& codec, png_bytepp rows) {
  // The jump point of read_info died with its frame, so a new one is needed here.
  if (setjmp(png_jmpbuf(codec.png)) != 0) return false;
  png_read_image(codec.png, rows);
  // Reads on to the end chunk, so data cut off after the last row still counts as a failure.
  png_read_end(codec.png, nullptr);
  return true;
}

int filter_flags(PngEncoding::RowFilter filter) {
  switch (filter) {
    case PngEncoding::RowFilter::Adaptive:
      return PNG_ALL_FILTERS;
    case PngEncoding::RowFilter::None:
      return PNG_FILTER_NONE;
    case PngEncoding::RowFilter::Sub:
      return PNG_FILTER_SUB;
    case PngEncoding::RowFilter::Up:
      return PNG_FILTER_UP;
    case PngEncoding::RowFilter::Paeth:
      return PNG_FILTER_PAETH;
  }
  // Reached by a value that no case names; it is treated as Adaptive.
  return PNG_ALL_FILTERS;
}

bool write_all(Codec& codec, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba, std::size_t stride,
               const PngEncoding& encoding) {
  if (setjmp(png_jmpbuf(codec.png)) != 0) return false;
  png_set_write_fn(codec.png, &codec, write_output, flush_output);
  const bool is_rgb = encoding.colour == PngEncoding::Colour::Rgb;
  png_set_IHDR(codec.png, codec.info, width, height, 8, is_rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A negative level keeps libpng's default.
  if (encoding.zlib_level >= 0) png_set_compression_level(codec.png, encoding.zlib_level);
  png_set_filter(codec.png, PNG_FILTER_TYPE_BASE, filter_flags(encoding.filter));
  png_write_info(codec.png, codec.info);
  // The fourth byte of each RGBA pixel is dropped on the way in, without a converted copy.
  if (is_rgb) png_set_filler(codec.png, 0, PNG_FILLER_AFTER);
  for (std::uint32_t row = 0; row < height; ++row) {
    png_write_row(codec.png, rgba + std::size_t{row} * stride);
  }
  png_write_end(codec.png, nullptr);
  return true;
}

}  // namespace

// The size is tested first, so shorter input gives false without being read past its end.
bool has_png_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

Result<DecodedPng> decode_png(std::span<const std::uint8_t> bytes) {
  PngReader reader(bytes);
  Codec& codec = reader.codec();
  if (!reader.is_ready() || !read_info(codec, true)) return failure(codec);
  DecodedPng decoded;
  decoded.width = png_get_image_width(codec.png, codec.info);
  decoded.height = png_get_image_height(codec.png, codec.info);
  decoded.channels = png_get_channels(codec.png, codec.info);
  // Multiplied in 64 bits and checked before the pixels are allocated: 70000 × 70000 is
  // 4900000000, which would wrap to 605032704 in 32 bits.
  if (std::uint64_t{decoded.width} * decoded.height > kMaxDecodedPixels) {
    return AppError::message("the image is too large (" + std::to_string(decoded.width) + " × " +
                             std::to_string(decoded.height) + " pixels)");
  }
  const std::size_t row_bytes = png_get_rowbytes(codec.png, codec.info);
  // Holds the result to one byte a channel and no padding between rows.
  if (row_bytes != std::size_t{decoded.width} * decoded.channels) return AppError::message("unexpected PNG row layout");
  decoded.pixels.resize(row_bytes * decoded.height);
  std::vector<png_bytep> rows(decoded.height);
  for (std::uint32_t row = 0; row < decoded.height; ++row) rows[row] = decoded.pixels.data() + row * row_bytes;
  if (!read_rows(codec, rows.data())) return failure(codec);
  return decoded;
}

Result<void> encode_png(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                        std::size_t stride, const PngEncoding& encoding, const PngSink& sink) {
  if (width == 0 || height == 0) return AppError::message("the image has no pixels");
  // The last row needs only its pixels, not a full stride: 3 × 2 pixels with stride 16 need 16 +
  // 12 = 28 bytes.
  if (stride < std::size_t{width} * 4 || rgba.size() < stride * (height - 1) + std::size_t{width} * 4) {
    return AppError::message("the pixel data holds fewer than " + std::to_string(width) + " × " +
                             std::to_string(height) + " pixels");
  }
  Codec codec;
  codec.sink = &sink;
  codec.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &codec, on_error, on_warning);
  if (codec.png != nullptr) codec.info = png_create_info_struct(codec.png);
  bool is_written = false;
  if (codec.info == nullptr) {
    std::snprintf(codec.message, kMessageSize, "the PNG writer could not start");
  } else {
    is_written = write_all(codec, width, height, rgba.data(), stride, encoding);
  }
  // Frees the structures on success and failure alike; the message survives because it is in
  // codec, not in libpng's memory.
  png_destroy_write_struct(&codec.png, codec.info != nullptr ? &codec.info : nullptr);
  // The sink may have received part of a file by now.
  if (!is_written) return failure(codec);
  return {};
}

}  // namespace vantorix::platform
