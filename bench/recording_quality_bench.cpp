// The picture quality of recordings against what it was before their encoder threads were chosen
// for live capture: the same two seconds of moving screen content (stripes sliding over the top
// half, lines of glyph-like marks scrolling up the bottom half) go through the recording's MP4
// writer with the encoder's own choice of threads (as before) and with the recordings' own, and
// each file is decoded and compared with its source. The luma PSNR must stay within 0.5 dB of
// before's; the file sizes are beside it.
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/mp4_writer.h"
#include "platform/linux/x11_capture_stream.h"
#include "platform/linux/x264_settings.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace linux = vantorix::platform::linux;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr int kFrames = 2 * kFramesPerSecond;

std::uint8_t source_luma(int x, int y, int frame) {
  if (y < kHeight / 2) return static_cast<std::uint8_t>(((x + 8 * frame) / 16 * 37) & 0xFF);
  // Marks of 6 × 10 pixels in rows of 16, dark on light, moving up four pixels a frame.
  const int scrolled = y + 4 * frame;
  const int cell = (scrolled / 16) * 320 + x / 6;
  const bool is_mark = scrolled % 16 < 10 && x % 6 < 5 && (cell * 2654435761u >> 29) % 3 != 0;
  return is_mark ? 40 : 220;
}

std::uint8_t source_chroma(int x, int y, int frame, int plane) {
  return static_cast<std::uint8_t>(128 + ((x / 32 + y / 32 + frame) * (plane == 1 ? 7 : 11)) % 48 - 24);
}

linux::Frame source_picture(int frame) {
  linux::Frame picture(av_frame_alloc());
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = kWidth;
  picture->height = kHeight;
  if (av_frame_get_buffer(picture.get(), 0) < 0) return nullptr;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) picture->data[0][y * picture->linesize[0] + x] = source_luma(x, y, frame);
  }
  for (int plane = 1; plane <= 2; ++plane) {
    for (int y = 0; y < kHeight / 2; ++y) {
      for (int x = 0; x < kWidth / 2; ++x) {
        picture->data[plane][y * picture->linesize[plane] + x] = source_chroma(x, y, frame, plane);
      }
    }
  }
  return picture;
}

bool encode(const fs::path& file, int threads) {
  auto writer = linux::Mp4Writer::open(
      file, {.width = kWidth, .height = kHeight, .frames_per_second = kFramesPerSecond, .threads = threads}, 0);
  if (!writer) return false;
  for (int frame = 0; frame < kFrames; ++frame) {
    auto picture = source_picture(frame);
    if (!picture) return false;
    const auto at = std::chrono::nanoseconds(std::int64_t{frame} * 1'000'000'000 / kFramesPerSecond);
    if (!writer->write_video(std::move(picture), at)) return false;
  }
  return writer->finish().has_value();
}

// The luma PSNR of the whole file against its source, in dB; none when it does not decode whole.
std::optional<double> luma_psnr(const fs::path& file) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  linux::InputFormat input(raw);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return std::nullopt;
  const int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) return std::nullopt;
  const AVCodecParameters& parameters = *input->streams[video]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
  linux::CodecContext decoder(avcodec_alloc_context3(codec));
  avcodec_parameters_to_context(decoder.get(), &parameters);
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return std::nullopt;
  linux::Packet packet(av_packet_alloc());
  linux::Frame frame(av_frame_alloc());
  double squared_error = 0;
  int decoded = 0;
  auto take_frames = [&] {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const double difference = double(frame->data[0][y * frame->linesize[0] + x]) - source_luma(x, y, decoded);
          squared_error += difference * difference;
        }
      }
      ++decoded;
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    if (packet->stream_index == video) {
      avcodec_send_packet(decoder.get(), packet.get());
      take_frames();
    }
    av_packet_unref(packet.get());
  }
  avcodec_send_packet(decoder.get(), nullptr);
  take_frames();
  if (decoded != kFrames) return std::nullopt;
  const double mean = squared_error / (double(kWidth) * kHeight * kFrames);
  return 10 * std::log10(255.0 * 255.0 / mean);
}

void BM_RecordingQualityAgainstBefore(benchmark::State& state) {
  vantorix::test_support::TemporaryFolder folder;
  const fs::path before = folder.path() / "before.mp4";
  const fs::path now = folder.path() / "now.mp4";
  for (auto _ : state) {
    if (!encode(before, linux::kX264Threads) || !encode(now, linux::recording_encoder_threads())) {
      state.SkipWithError("the pictures could not be encoded");
      return;
    }
    const auto before_psnr = luma_psnr(before);
    const auto now_psnr = luma_psnr(now);
    if (!before_psnr || !now_psnr) {
      state.SkipWithError("a file did not decode whole");
      return;
    }
    state.counters["psnr_before_db"] = *before_psnr;
    state.counters["psnr_now_db"] = *now_psnr;
    state.counters["psnr_change_db"] = *now_psnr - *before_psnr;
    state.counters["size_before_mb"] = double(fs::file_size(before)) / (1 << 20);
    state.counters["size_now_mb"] = double(fs::file_size(now)) / (1 << 20);
    state.counters["threads_now"] = linux::recording_encoder_threads();
    if (*now_psnr < *before_psnr - 0.5) state.SkipWithError("the recordings lost more than 0.5 dB of PSNR");
  }
}
BENCHMARK(BM_RecordingQualityAgainstBefore)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
