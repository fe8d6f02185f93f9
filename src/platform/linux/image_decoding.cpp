/*
 * Decodes PNG or JPEG data, told apart by signature, into 8-bit RGBA. PNG goes through
 * decode_png() and is widened by to_rgba(); JPEG is decoded by libjpeg straight into RGBA rows.
 * libjpeg reports fatal errors by a callback that must not return, so they leave by longjmp to a
 * setjmp in the reading function, which then returns false with the text in JpegFailure.
 */
#include "platform/image_codecs.h"

// jpeglib.h needs the size types declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <vector>

namespace vantorix::platform {

namespace {

using common::AppError;
using common::Result;

struct JpegFailure {
  // Must stay the first member: libjpeg knows only this part, and on_jpeg_error() casts its
  // address back to the whole struct.
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void on_jpeg_error(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  (*info->err->format_message)(info, failure->message);
  // The text is formatted before the jump, while the decoder's error state is at hand.
  std::longjmp(failure->jump, 1);
}

// Keeps warnings (corrupt data that the decoder got past) out of standard error.
void on_jpeg_message(j_common_ptr, int) {}

// The size is tested first, so empty or very short data is never indexed.
bool has_jpeg_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The jump point's frame holds only trivially destructible locals; the pixels are the caller's.
bool read_jpeg_header(jpeg_decompress_struct& info, JpegFailure& failure, std::span<const std::uint8_t> bytes) {
  if (setjmp(failure.jump) != 0) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Set after the header, whose reading picks a default colour space, and before decompression
  // starts. It makes each output pixel four bytes, as the caller's stride expects.
  info.out_color_space = JCS_EXT_RGBA;
  return true;
}

bool read_jpeg_rows(jpeg_decompress_struct& info, JpegFailure& failure, std::uint8_t* pixels, std::size_t stride) {
  // Sets its own jump point: the one from read_jpeg_header() died when that function returned, and
  // jumping there would be undefined.
  if (setjmp(failure.jump) != 0) return false;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    // libjpeg advances output_scanline with each row read, so the row pointer follows it and the
    // loop ends at output_height.
    JSAMPROW row = pixels + std::size_t{info.output_scanline} * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

AppError too_large(std::uint32_t width, std::uint32_t height) {
  return AppError::message("the image is too large (" + std::to_string(width) + " × " + std::to_string(height) +
                           " pixels)");
}

Result<Image> decode_jpeg(std::span<const std::uint8_t> bytes) {
  jpeg_decompress_struct info{};
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = on_jpeg_error;
  failure.manager.emit_message = on_jpeg_message;
  Result<Image> result = AppError::message("");
  if (!read_jpeg_header(info, failure, bytes)) {
    result = AppError::message(failure.message);
  } else if (std::uint64_t{info.image_width} * info.image_height > kMaxDecodedPixels) {
    // Decided from the header alone, before any pixel memory is allocated.
    result = too_large(info.image_width, info.image_height);
  } else {
    Image image{.width = info.image_width, .height = info.image_height, .rgba = {}};
    // Allocated here, outside the functions that can be left by a jump, so that no vector's
    // destructor is skipped.
    image.rgba.resize(image.stride() * image.height);
    if (read_jpeg_rows(info, failure, image.rgba.data(), image.stride())) {
      result = std::move(image);
    } else {
      result = AppError::message(failure.message);
    }
  }
  // Reached on success and on every failure. It also works if creating the decoder failed, because
  // `info` started zeroed.
  jpeg_destroy_decompress(&info);
  return result;
}

// Every decoded layout made RGBA.
Image to_rgba(const DecodedPng& png) {
  Image image{.width = png.width, .height = png.height, .rgba = {}};
  // Widened before multiplying, so the product is not cut to 32 bits where size_t is larger.
  const std::size_t count = std::size_t{png.width} * png.height;
  image.rgba.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* in = png.pixels.data() + i * png.channels;
    std::uint8_t* out = image.rgba.data() + i * 4;
    switch (png.channels) {
      case 1:
        out[0] = out[1] = out[2] = in[0];
        out[3] = 255;
        break;
      case 2:
        // Grey with alpha: the pair 80, 200 becomes 80, 80, 80, 200.
        out[0] = out[1] = out[2] = in[0];
        out[3] = in[1];
        break;
      case 3:
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
        break;
      // Four channels, already RGBA; decode_image() has ruled out every count outside 1 to 4.
      default:
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = in[3];
    }
  }
  return image;
}

}  // namespace

Result<Image> decode_image(std::span<const std::uint8_t> bytes) {
  if (has_png_signature(bytes)) {
    auto png = decode_png(bytes);
    if (!png) return png.error();
    if (png->channels < 1 || png->channels > 4) return AppError::message("unsupported PNG colour type");
    return to_rgba(*png);
  }
  if (has_jpeg_signature(bytes)) return decode_jpeg(bytes);
  return AppError::message("the data is neither a PNG nor a JPEG image");
}

}  // namespace vantorix::platform
