/*
 * Does two jobs on a media file's sound: cuts chosen stretches of it into an M4A, and turns all of
 * it into a mono float WAV at 16 kHz. The export maps the ranges to the stream's time base, then
 * copies AAC packets or re-encodes other sound, moving timestamps so that the stretches follow one
 * another. The conversion uses two threads joined by a bounded queue: one reads and decodes, the
 * calling one resamples and writes. Either side may stop first, so each closes the queue to let
 * the other end.
 */
#include "platform/linux/ffmpeg_audio_conversion.h"

#include "common/closable_queue.h"
#include "platform/linux/audio_reencoder.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/media_probe.h"
#include "platform/linux/media_remux.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using common::AppError;
using common::Result;

constexpr int kSpeechRate = 16000;
constexpr AVRational kMilliseconds{1, 1000};

// The three failure makers share one signature, so open_decoder can be handed the one that suits
// its caller.
AppError read_failure(const std::string& reason) {
  return AppError::message("Could not read the recording's audio: " + reason);
}
AppError export_failure(const std::string& reason) {
  return AppError::message("Could not export the audio: " + reason);
}
AppError convert_failure(const std::string& reason) {
  return AppError::message("Could not convert the audio: " + reason);
}

// The stream's decoder, opened; fails with `failure` holding the reason.
Result<CodecContext> open_decoder(const AVStream& stream, AppError (*failure)(const std::string&)) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) return failure("no decoder for its sound");
  CodecContext decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0) {
    return failure("its sound cannot be decoded");
  }
  // Tells the decoder the unit of the packets' timestamps; it has to be set before the decoder is
  // opened.
  decoder->pkt_timebase = stream.time_base;
  if (const int opened = avcodec_open2(decoder.get(), codec, nullptr); opened < 0) {
    return failure(ffmpeg_error_text(opened));
  }
  return decoder;
}

// A stretch in the stream's time base.
struct StreamStretch {
  // The start is included and the end is not: a packet that begins at the end is no longer read
  // into the stretch.
  std::int64_t start;
  std::int64_t end;
};

// Rounds to whole milliseconds. The limits lie just inside the 64-bit range, because converting a
// larger double, or an infinite one, is undefined.
std::int64_t whole_ms(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(std::round(value), -9.2e18, 9.2e18));
}

std::vector<StreamStretch> clamped_stretches(std::span<const AudioRange> ranges, double duration_ms,
                                             AVRational time_base) {
  // Keeps the caller's order and any overlaps. In a 10,000 ms file, 8,000 to 12,000 becomes 8,000
  // to 10,000, which is 384,000 to 480,000 in a time base of 1/48000.
  std::vector<StreamStretch> stretches;
  for (const AudioRange& range : ranges) {
    // A start that is not a number moves to the end of the sound, so its range is dropped below;
    // such an end means up to the end of the sound.
    const double start = std::isnan(range.start_ms) ? duration_ms : std::min(range.start_ms, duration_ms);
    const double end = std::isnan(range.end_ms) ? duration_ms : std::min(range.end_ms, duration_ms);
    if (end - start < 1) continue;
    stretches.push_back({av_rescale_q(whole_ms(start), kMilliseconds, time_base),
                         av_rescale_q(whole_ms(end), kMilliseconds, time_base)});
  }
  return stretches;
}

double duration_ms_of(const AVFormatContext& input, const AVStream& stream) {
  // The container counts in microseconds, so 2,500,000 gives 2,500 ms.
  if (input.duration != AV_NOPTS_VALUE) return static_cast<double>(input.duration) / (AV_TIME_BASE / 1000.0);
  if (stream.duration != AV_NOPTS_VALUE)
    return static_cast<double>(av_rescale_q(stream.duration, stream.time_base, kMilliseconds));
  // With no known length, ranges that start at 0 or later shrink to nothing and export_audio
  // answers false.
  return 0;
}

Result<OutputFormat> open_m4a(const std::filesystem::path& output) {
  AVFormatContext* raw = nullptr;
  const std::string url = ffmpeg_file_url(output);
  // "ipod" is FFmpeg's name for its M4A muxer.
  if (const int made = avformat_alloc_output_context2(&raw, nullptr, "ipod", url.c_str()); made < 0 || raw == nullptr) {
    return export_failure(ffmpeg_error_text(made));
  }
  OutputFormat context(raw);
  if (const int opened = avio_open(&context->pb, url.c_str(), AVIO_FLAG_WRITE); opened < 0) {
    return export_failure(ffmpeg_error_text(opened));
  }
  return context;
}

// Copies or encodes the stretches of `stream` into `output`, one after the other.
Result<void> write_stretches(AVFormatContext& input, AVStream& stream, const std::vector<StreamStretch>& stretches,
                             AVFormatContext& output) {
  // AAC already fits an M4A, so its packets are copied without loss; other sound is decoded and
  // encoded anew.
  const bool copies = stream.codecpar->codec_id == AV_CODEC_ID_AAC;
  std::optional<AudioReencoder> reencoder;
  AVStream* copied = nullptr;
  if (copies) {
    copied = avformat_new_stream(&output, nullptr);
    if (copied == nullptr) return export_failure(ffmpeg_error_text(AVERROR(ENOMEM)));
    if (const int done = avcodec_parameters_copy(copied->codecpar, stream.codecpar); done < 0) {
      return export_failure(ffmpeg_error_text(done));
    }
    // The tag belongs to the source's container; 0 lets the muxer choose its own.
    copied->codecpar->codec_tag = 0;
    // Only a wish: writing the header may change it, which is why packets are rescaled to the
    // value found afterwards.
    copied->time_base = stream.time_base;
  } else {
    auto decoder = open_decoder(stream, &read_failure);
    if (!decoder) return decoder.error();
    auto opened = AudioReencoder::open(std::move(*decoder), output);
    if (!opened) return export_failure(opened.error().detail());
    reencoder.emplace(std::move(*opened));
  }
  // The output's streams must be in place before the header is written, so this comes after both
  // branches.
  if (const int written = avformat_write_header(&output, nullptr); written < 0) {
    return export_failure(ffmpeg_error_text(written));
  }
  Packet packet(av_packet_alloc());
  if (!packet) return export_failure(ffmpeg_error_text(AVERROR(ENOMEM)));
  std::int64_t cursor = 0;  // where the next stretch starts in the output, in the stream's time base
  for (const StreamStretch& stretch : stretches) {
    // Seeking backward lands at or before the start, so the stretch's first sound is not missed;
    // earlier packets are filtered out below.
    if (const int sought = av_seek_frame(&input, stream.index, stretch.start, AVSEEK_FLAG_BACKWARD); sought < 0) {
      return read_failure(ffmpeg_error_text(sought));
    }
    while (true) {
      const int read = av_read_frame(&input, packet.get());
      // The end of the file ends this stretch only; the next one seeks again.
      if (read == AVERROR_EOF) break;
      if (read < 0) return read_failure(ffmpeg_error_text(read));
      if (packet->stream_index != stream.index || packet->pts == AV_NOPTS_VALUE) {
        av_packet_unref(packet.get());
        continue;
      }
      // A packet without a duration counts as one tick, so one that sits exactly on the start
      // still overlaps.
      const std::int64_t packet_end = packet->pts + std::max<std::int64_t>(packet->duration, 1);
      if (packet->pts >= stretch.end) {
        av_packet_unref(packet.get());
        break;
      }
      // A packet that ends before the stretch begins (a seek lands on an earlier one) is left out;
      // the first packet of the file keeps its negative start, which holds the encoder's priming.
      const bool overlaps = packet_end > stretch.start || (stretch.start == 0 && packet->pts < 0);
      if (!overlaps) {
        av_packet_unref(packet.get());
        continue;
      }
      // For stretches 48,000 to 96,000 and 144,000 to 192,000, the first shift is -48,000. The
      // cursor then stands at 48,000, and the second shift is -96,000, so the packet at 144,000
      // lands at 48,000.
      const std::int64_t shift = cursor - stretch.start;
      if (copies) {
        packet->pts += shift;
        if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
        packet->stream_index = copied->index;
        av_packet_rescale_ts(packet.get(), stream.time_base, copied->time_base);
        // The byte position in the source means nothing in the output.
        packet->pos = -1;
        // This call takes over the packet's data, so no unref follows as it does in the other
        // branch.
        if (const int wrote = av_interleaved_write_frame(&output, packet.get()); wrote < 0) {
          return export_failure(ffmpeg_error_text(wrote));
        }
      } else {
        packet->pts += shift;
        // Cleared because it would still carry the source's timing beside a moved pts.
        packet->dts = AV_NOPTS_VALUE;
        auto taken = reencoder->take(packet.get(), output);
        av_packet_unref(packet.get());
        if (!taken) return export_failure(taken.error().detail());
      }
    }
    // Advances by the stretch's own length, not by what was written, so packets that overhang its
    // edges do not delay later stretches.
    cursor += stretch.end - stretch.start;
  }
  if (reencoder) {
    // Null brings out the sound still held back, which has to happen before the trailer closes the
    // file.
    if (auto drained = reencoder->take(nullptr, output); !drained) return export_failure(drained.error().detail());
  }
  // The trailer writes the index that players need to find the sound.
  if (const int trailer = av_write_trailer(&output); trailer < 0) return export_failure(ffmpeg_error_text(trailer));
  return {};
}

// Lowest byte first whatever the machine's order: 16,000, or 0x3E80, becomes 80 3E 00 00.
void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void put_u16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// A WAVE head for `sample_bytes` of mono 32-bit float samples at 16 kHz.
std::string wav_head(std::uint64_t sample_bytes) {
  std::string head = "RIFF";
  // Counts the 36 head bytes after this field plus the samples: one second is 64,000 bytes, so
  // 64,036. Longer sound than 32 bits can tell stops at the maximum instead of wrapping to a small
  // size.
  put_u32(head, static_cast<std::uint32_t>(std::min<std::uint64_t>(36 + sample_bytes, UINT32_MAX)));
  head += "WAVEfmt ";
  put_u32(head, 16);
  put_u16(head, 3);  // IEEE float
  put_u16(head, 1);
  put_u32(head, kSpeechRate);
  put_u32(head, kSpeechRate * 4);
  put_u16(head, 4);
  put_u16(head, 32);
  head += "data";
  put_u32(head, static_cast<std::uint32_t>(std::min<std::uint64_t>(sample_bytes, UINT32_MAX)));
  return head;
}

// The WAV file being written: its head is written again with the sizes once every sample is in.
class SpeechWavFile {
 public:
  explicit SpeechWavFile(const std::filesystem::path& path) : buffer_(kWriteBuffer) {
    // Set before opening, since the standard library may ignore a buffer given to an open file.
    out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.open(path, std::ios::binary | std::ios::trunc);
    // Holds the place of the 44 head bytes until finish knows the size. A file that did not open
    // shows up in write or finish, as the stream stays failed.
    const std::string head = wav_head(0);
    out_.write(head.data(), static_cast<std::streamsize>(head.size()));
  }

  // WAV samples are little-endian, as this machine's floats are.
  Result<void> write(std::span<const float> samples) {
    out_.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size_bytes()));
    sample_bytes_ += samples.size_bytes();
    if (!out_) return convert_failure("the WAV file cannot be written");
    return {};
  }

  Result<void> finish() {
    // This head is as long as the first one, so no sample is overwritten.
    const std::string head = wav_head(sample_bytes_);
    out_.seekp(0);
    out_.write(head.data(), static_cast<std::streamsize>(head.size()));
    // Closing flushes the buffer, so the check has to come after it to catch a failure in the last
    // bytes.
    out_.close();
    if (!out_) return convert_failure("the WAV file cannot be written");
    return {};
  }

 private:
  static constexpr std::size_t kWriteBuffer = 1 << 20;
  // Declared before the stream so that it outlives it: the stream's destructor may still flush
  // from this buffer.
  std::vector<char> buffer_;
  std::ofstream out_;
  std::uint64_t sample_bytes_ = 0;
};

// Decoded frames waiting for the resampler: enough to keep both threads busy, few enough to
// hold only a second or so of sound.
using FrameQueue = common::ClosableQueue<Frame>;
// With frames of 1,024 samples at 48 kHz this is 65,536 samples, about 1.4 seconds.
constexpr std::size_t kQueuedFrames = 64;

// Hands every frame the decoder gives to `frames`; stops early, without a failure, once the
// queue is closed by its reader.
Result<void> receive_frames(AVCodecContext& decoder, FrameQueue& frames, bool& reader_gone) {
  while (true) {
    // A new frame each round, because the queue takes ownership of the one before.
    Frame frame(av_frame_alloc());
    if (!frame) return convert_failure(ffmpeg_error_text(AVERROR(ENOMEM)));
    const int received = avcodec_receive_frame(&decoder, frame.get());
    // The decoder wants another packet or is drained; neither is a failure.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
    if (received < 0) return convert_failure(ffmpeg_error_text(received));
    if (!frames.push_waiting(std::move(frame))) {
      reader_gone = true;
      return {};
    }
  }
}

// Reads and decodes the whole stream into `frames`.
Result<void> decode_stream(AVFormatContext& input, const AVStream& stream, AVCodecContext& decoder,
                           FrameQueue& frames) {
  Packet packet(av_packet_alloc());
  if (!packet) return convert_failure(ffmpeg_error_text(AVERROR(ENOMEM)));
  bool reader_gone = false;
  while (!reader_gone) {
    const int read = av_read_frame(&input, packet.get());
    if (read == AVERROR_EOF) break;
    if (read < 0) return convert_failure(ffmpeg_error_text(read));
    const bool ours = packet->stream_index == stream.index;
    // A damaged packet is skipped, as the command-line tool does.
    const bool sent = ours && avcodec_send_packet(&decoder, packet.get()) >= 0;
    av_packet_unref(packet.get());
    if (!sent) continue;
    // Emptying the decoder after each packet matters: a full one would refuse the next packet,
    // which would then be skipped like a damaged one.
    if (auto received = receive_frames(decoder, frames, reader_gone); !received) return received;
  }
  if (reader_gone) return {};
  // Null starts the draining, which brings out the frames the decoder still holds.
  if (const int sent = avcodec_send_packet(&decoder, nullptr); sent < 0 && sent != AVERROR_EOF) {
    return convert_failure(ffmpeg_error_text(sent));
  }
  return receive_frames(decoder, frames, reader_gone);
}

// Turns decoded frames into mono floats at 16 kHz.
class SpeechResampler {
 public:
  // The decoder must already have a real channel layout; convert_to_speech_wav fills in a missing
  // one first.
  static Result<SpeechResampler> open(AVCodecContext& decoder) {
    SpeechResampler made;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* resampler = nullptr;
    if (const int set = swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_FLT, kSpeechRate, &decoder.ch_layout,
                                            decoder.sample_fmt, decoder.sample_rate, 0, nullptr);
        set < 0) {
      return convert_failure(ffmpeg_error_text(set));
    }
    // Owned before it is started, so a failed start frees it too.
    made.resampler_.reset(resampler);
    if (const int started = swr_init(resampler); started < 0) return convert_failure(ffmpeg_error_text(started));
    return made;
  }

  // One frame, or null at the end (then everything held back comes out), into `out`.
  Result<void> take(const AVFrame* frame, SpeechWavFile& out) {
    const auto** input = frame == nullptr ? nullptr : const_cast<const std::uint8_t**>(frame->extended_data);
    const int count = frame == nullptr ? 0 : frame->nb_samples;
    // An upper bound that includes samples held back from earlier frames; 960 samples at 48 kHz
    // alone make 320.
    const int room = swr_get_out_samples(resampler_.get(), count);
    if (room <= 0) return {};
    // The buffer only grows, so frames of equal size soon stop allocating.
    if (buffer_.size() < static_cast<std::size_t>(room)) buffer_.resize(static_cast<std::size_t>(room));
    auto* into = reinterpret_cast<std::uint8_t*>(buffer_.data());
    const int made = swr_convert(resampler_.get(), &into, room, input, count);
    if (made < 0) return convert_failure(ffmpeg_error_text(made));
    // Fewer samples than the bound may come out, and only those are written.
    return out.write(std::span(buffer_.data(), static_cast<std::size_t>(made)));
  }

 private:
  std::vector<float> buffer_;
  ResampleContext resampler_;
};

// Resamples the frames as they come and writes them to the WAV file.
Result<void> write_speech_wav(FrameQueue& frames, SpeechResampler& resampler, const std::filesystem::path& wav) {
  SpeechWavFile out(wav);
  // Ends once the queue is closed and empty. After a decoding failure this still finishes a
  // shorter file, and the caller reports the failure.
  while (auto frame = frames.pop()) {
    if (auto taken = resampler.take(frame->get(), out); !taken) return taken;
  }
  if (auto drained = resampler.take(nullptr, out); !drained) return drained;
  return out.finish();
}

}  // namespace

// False means the media has no sound or nothing is left of the ranges. An earlier output is
// removed first, so it cannot be mistaken for a new result.
Result<bool> FfmpegAudioConversion::export_audio(const std::filesystem::path& media, std::span<const AudioRange> ranges,
                                                 const std::filesystem::path& output) {
  std::error_code ignored;
  std::filesystem::remove(output, ignored);
  auto input = open_media_file(media);
  if (!input) return read_failure(input.error().detail());
  AVStream* stream = first_stream_of(**input, AVMEDIA_TYPE_AUDIO);
  if (stream == nullptr) return false;
  const auto stretches = clamped_stretches(ranges, duration_ms_of(**input, *stream), stream->time_base);
  if (stretches.empty()) return false;
  // The lambda bounds the output's lifetime: its handle is released before a failed file is
  // removed.
  auto written = [&]() -> Result<void> {
    auto m4a = open_m4a(output);
    if (!m4a) return m4a.error();
    return write_stretches(**input, *stream, stretches, **m4a);
  }();
  if (!written) {
    std::filesystem::remove(output, ignored);
    return written.error();
  }
  return true;
}

Result<void> FfmpegAudioConversion::convert_to_speech_wav(const std::filesystem::path& source,
                                                          const std::filesystem::path& wav) {
  auto input = open_media_file(source);
  if (!input) return convert_failure(input.error().detail());
  AVStream* stream = first_stream_of(**input, AVMEDIA_TYPE_AUDIO);
  if (stream == nullptr) return convert_failure("the file has no sound");
  auto decoder = open_decoder(*stream, &convert_failure);
  if (!decoder) return decoder.error();
  AVChannelLayout& layout = (*decoder)->ch_layout;
  // Some sources give only a channel count, while the resampler needs a layout; two channels
  // become stereo.
  if (layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&layout, layout.nb_channels);
  auto resampler = SpeechResampler::open(**decoder);
  if (!resampler) return resampler.error();
  // Decoding and resampling cost about the same: each runs on a thread of its own.
  FrameQueue frames(kQueuedFrames);
  // Written by the decoding thread and read only after the join, so it needs no lock.
  Result<void> decoded;
  std::thread decoding([&] {
    decoded = decode_stream(**input, *stream, **decoder, frames);
    // Runs after a failure as well; without it the writing side would wait for frames for ever.
    frames.close();
  });
  Result<void> written = write_speech_wav(frames, *resampler, wav);
  // A failed write leaves the decoder waiting for room: closing the queue lets it end.
  frames.close();
  decoding.join();
  // A decoding failure goes first, because the writer may have finished a file that is too short.
  // When the writer fails, decoding stops without an error and the writer's own is returned.
  if (!decoded) return decoded;
  return written;
}

}  // namespace vantorix::platform::linux
