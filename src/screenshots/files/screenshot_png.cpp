#include "screenshots/files/screenshot_png.h"

#include "common/atomic_file.h"
#include "platform/image_codecs.h"
#include "platform/png_strips.h"

#include <fcntl.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::screenshots {

namespace {

using common::AppError;
using common::Result;

constexpr std::size_t kScreenshotBufferBytes = 256 * 1024;
constexpr std::size_t kEncodeFileBufferBytes = 8192;
// More threads than this gain little: the strips' output is written by one thread.
constexpr unsigned kMaxStrips = 4;

// Where the encoder's bytes go: a file of the system, or a temporary file that is renamed when whole.
using ByteOutput = std::function<Result<void>(std::span<const std::byte>)>;

// Collects the encoder's bytes and writes them out in large pieces; keeps the first failure.
class BufferedSink {
 public:
  // `output` is the caller's and outlives the sink.
  BufferedSink(const ByteOutput& output, std::size_t capacity) : output_(output) { buffer_.reserve(capacity); }

  bool add(std::span<const std::uint8_t> bytes) {
    if (buffer_.size() + bytes.size() > buffer_.capacity() && !flush()) return false;
    if (bytes.size() >= buffer_.capacity()) return write_out(bytes);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
  }

  bool flush() {
    const bool is_written = write_out(buffer_);
    buffer_.clear();
    return is_written;
  }

  const std::optional<AppError>& failure() const { return failure_; }

 private:
  bool write_out(std::span<const std::uint8_t> bytes) {
    if (failure_) return false;
    if (bytes.empty()) return true;
    auto written = output_(std::as_bytes(bytes));
    if (!written) failure_ = written.error();
    return written.has_value();
  }

  const ByteOutput& output_;
  std::vector<std::uint8_t> buffer_;
  std::optional<AppError> failure_;
};

// Encodes into the output; a system failure is a File error, the encoder's own a sentence.
Result<void> write_into(const ByteOutput& output, std::size_t buffer_bytes,
                        const std::function<Result<void>(const platform::PngSink&)>& encode) {
  BufferedSink sink(output, buffer_bytes);
  auto encoded = encode([&](std::span<const std::uint8_t> bytes) { return sink.add(bytes); });
  if (encoded && !sink.flush()) encoded = AppError::message("the output could not be written");
  if (sink.failure()) return *sink.failure();
  if (!encoded) return AppError::message(std::string(kCouldNotWriteImage) + encoded.error().display());
  return {};
}

ByteOutput into_descriptor(int descriptor) {
  return [descriptor](std::span<const std::byte> bytes) { return common::write_all(descriptor, bytes); };
}

Result<void> write_fast_png(const ByteOutput& output, const platform::Image& image) {
  const platform::PngStripEncoding fast{.strips = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxStrips),
                                        .zlib_level = 1};
  return write_into(output, kScreenshotBufferBytes, [&](const platform::PngSink& sink) {
    return platform::encode_png_in_strips(image.width, image.height, image.rgba, image.stride(), fast, sink);
  });
}

}  // namespace

Result<void> write_screenshot_png(const common::FileDescriptor& file, const platform::Image& image) {
  return write_fast_png(into_descriptor(file.get()), image);
}

Result<void> write_screenshot_png(common::AtomicFileWriter& file, const platform::Image& image) {
  return write_fast_png([&file](std::span<const std::byte> bytes) { return file.write(bytes); }, image);
}

Result<void> encode_png_file(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                             std::span<const std::uint8_t> rgba) {
  // A trailing partial pixel is ignored; any other mismatch is the encoder's to refuse.
  const std::size_t pixels = rgba.size() / 4;
  if (width == 0 || height == 0 || pixels != std::size_t{width} * height) {
    return AppError::message(std::string(kCouldNotWriteImage) + "the pixel data does not hold " +
                             std::to_string(width) + " × " + std::to_string(height) + " pixels");
  }
  auto file = common::FileDescriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (!file) return file.error();
  return write_into(into_descriptor(file->get()), kEncodeFileBufferBytes, [&](const platform::PngSink& sink) {
    return platform::encode_png(width, height, rgba.first(pixels * 4), std::size_t{width} * 4, {}, sink);
  });
}

}  // namespace vantorix::screenshots
