/*
 * Makes image data for tests: raw RGBA pixels, whole PNG and JPEG files in memory, and a PNG whose
 * header stands without pixels behind it. The whole files come from libpng and libjpeg, while the
 * header-only one is put together by hand, as its chunks must be well formed although the image is
 * absent. The makers touch no disk; write_bytes puts their result into a file.
 */
#include "support/png_fixtures.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace vantorix::test_support {

namespace {

void append_big_endian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

platform::Image pattern_image(std::uint32_t width, std::uint32_t height) {
  platform::Image image{.width = width, .height = height, .rgba = {}};
  image.rgba.resize(image.stride() * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Rows are taken as lying without gaps, so stride() has to equal four bytes times the width.
      std::uint8_t* pixel = image.rgba.data() + (std::size_t{y} * width + x) * 4;
      // The casts keep the low eight bits, so the values repeat every 256 pixels: (300, 2) gives
      // 44, 2, 46 and 211.
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(y);
      pixel[2] = static_cast<std::uint8_t>(x ^ y);
      pixel[3] = static_cast<std::uint8_t>(255 - x);
    }
  }
  return image;
}

std::vector<std::uint8_t> plain_png(std::uint32_t width, std::uint32_t height, int channels, std::uint8_t value) {
  static constexpr int kTypes[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  // `channels` must be 1 to 4, as it indexes the table directly.
  image.format = static_cast<png_uint_32>(kTypes[channels - 1]);
  const std::vector<std::uint8_t> pixels(std::size_t{width} * height * static_cast<std::size_t>(channels), value);
  png_alloc_size_t size = 0;
  // Without a buffer libpng only works out the size; the second call writes the file into a buffer
  // of that size. The row stride of 0 means rows without gaps.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<std::uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

std::vector<std::uint8_t> png_header_only(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = {137, 80, 78, 71, 13, 10, 26, 10};
  const auto chunk = [&](std::string_view type, const std::vector<std::uint8_t>& data) {
    append_big_endian(bytes, static_cast<std::uint32_t>(data.size()));
    // An offset, not a pointer, because the inserts below may move the buffer. It lies after the
    // length field, which the checksum leaves out.
    const std::size_t type_at = bytes.size();
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    append_big_endian(
        bytes, static_cast<std::uint32_t>(crc32(0, bytes.data() + type_at, static_cast<uInt>(bytes.size() - type_at))));
  };
  std::vector<std::uint8_t> header;
  append_big_endian(header, width);
  append_big_endian(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x01});  // the start of a zlib stream, and nothing of the image
  chunk("IEND", {});
  return bytes;
}

std::vector<std::uint8_t> plain_jpeg(std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before the compressor is created. The standard one ends the
  // process on a fatal error, so width and height must not be zero.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  jpeg_mem_dest(&info, &out, &out_size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first, and the quality
  // afterwards so that the defaults do not replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(std::size_t{width} * 3);
  for (std::uint32_t x = 0; x < width; ++x) {
    row[x * 3] = red;
    row[x * 3 + 1] = green;
    row[x * 3 + 2] = blue;
  }
  // Each write advances next_scanline by the row it took, so the same row serves for the whole
  // height. JPEG is lossy: decoded colours may differ slightly from those given.
  while (info.next_scanline < height) {
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + out_size);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest allocated this buffer with malloc and leaves it to the caller, so it is freed
  // once its bytes are copied.
  std::free(out);
  return bytes;
}

void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream closes at the end of the statement, so the file can be read as soon as
  // the function returns.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vantorix::test_support
