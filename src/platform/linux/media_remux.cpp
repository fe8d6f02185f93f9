#include "platform/linux/media_remux.h"

#include "common/atomic_file.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/media_probe.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::platform::linux {

namespace {

using common::AppError;
using common::Result;

constexpr AVRational kMicroseconds{1, 1'000'000};

AppError ffmpeg_failure(std::string_view what, int code) {
  return AppError::message(std::string(what) + ": " + ffmpeg_error_text(code));
}

// Where one kept stretch lies in the source and where it goes in the copy, in microseconds.
struct Stretch {
  std::int64_t start_us = 0;
  std::int64_t end_us = 0;
  // The presentation time of the key frame that opens the stretch in the copy; none until read.
  std::optional<std::int64_t> opener_us;
  // The stretch had no key frame before its end, or a later one opened first: it adds nothing.
  bool is_abandoned = false;
  // A picture from its end on was decoded: pictures before the end that come after it in decoding
  // order may depend on it, so they are left out and the stretch ends on pictures that decode.
  bool is_video_closed = false;
  std::int64_t output_start_us = 0;
};

struct PendingPacket {
  std::size_t stretch = 0;
  std::int64_t time_us = 0;
  Packet packet;
};

class Remuxer {
 public:
  Remuxer(AVFormatContext& input, AVFormatContext& output, std::vector<int> stream_map,
          std::span<const MediaRange> kept)
      : input_(input), output_(output), stream_map_(std::move(stream_map)), last_dts_(output.nb_streams, INT64_MIN) {
    for (const MediaRange& range : kept) {
      Stretch stretch;
      stretch.start_us = range.start.count() * 1000;
      stretch.end_us = range.end.count() * 1000;
      stretches_.push_back(stretch);
    }
    for (unsigned i = 0; i < input.nb_streams; ++i) {
      if (stream_map_[i] >= 0 && input.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        video_stream_ = static_cast<int>(i);
        break;
      }
    }
  }

  Result<void> run(std::stop_token stop) {
    Packet packet(av_packet_alloc());
    if (!packet) return AppError::message("out of memory for the copy");
    while (true) {
      if (stop.stop_requested()) return AppError::message("the copy was stopped");
      const int read = av_read_frame(&input_, packet.get());
      if (read == AVERROR_EOF) break;
      if (read < 0) return ffmpeg_failure("reading the recording failed", read);
      // A packet the file holds only in part is where a crash cut the file: what follows is lost.
      if ((packet->flags & AV_PKT_FLAG_CORRUPT) != 0) break;
      const int mapped = packet->stream_index < static_cast<int>(stream_map_.size())
                             ? stream_map_[static_cast<std::size_t>(packet->stream_index)]
                             : -1;
      if (mapped < 0) {
        av_packet_unref(packet.get());
        continue;
      }
      auto handled = stretches_.empty() ? write(std::move(packet), 0) : place(std::move(packet));
      if (!handled) return handled;
      packet.reset(av_packet_alloc());
      if (!packet) return AppError::message("out of memory for the copy");
    }
    if (written_ == 0) return AppError::message("the recording holds no complete picture to copy");
    return {};
  }

 private:
  std::int64_t time_us(const AVPacket& packet) const {
    const std::int64_t time = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (time == AV_NOPTS_VALUE) return INT64_MIN;
    return av_rescale_q(time, input_.streams[packet.stream_index]->time_base, kMicroseconds);
  }

  // The stretch whose span holds `time`, if any.
  std::optional<std::size_t> stretch_at(std::int64_t time) const {
    for (std::size_t i = 0; i < stretches_.size(); ++i) {
      if (time >= stretches_[i].start_us && time < stretches_[i].end_us) return i;
    }
    return std::nullopt;
  }

  // The stretch is opened by the key frame at `time`: it goes in after the stretches before it.
  void open(std::size_t index, std::int64_t time) {
    std::int64_t output_start = 0;
    for (std::size_t i = 0; i < index; ++i) {
      Stretch& earlier = stretches_[i];
      if (!earlier.opener_us) earlier.is_abandoned = true;
      if (earlier.is_abandoned) continue;
      output_start += earlier.end_us - *earlier.opener_us;
    }
    stretches_[index].opener_us = time;
    stretches_[index].output_start_us = output_start;
  }

  // A picture at or past the end of an open stretch closes it.
  void close_stretches_before(std::int64_t time) {
    for (Stretch& stretch : stretches_) {
      if (stretch.opener_us && time >= stretch.end_us) stretch.is_video_closed = true;
    }
  }

  Result<void> place(Packet packet) {
    const std::int64_t time = time_us(*packet);
    const bool is_video = packet->stream_index == video_stream_;
    if (is_video) close_stretches_before(time);
    const auto index = stretch_at(time);
    if (!index || stretches_[*index].is_abandoned) return {};
    Stretch& stretch = stretches_[*index];
    if (is_video && stretch.is_video_closed) return {};
    if (!stretch.opener_us) {
      const bool opens = video_stream_ < 0 || (is_video && (packet->flags & AV_PKT_FLAG_KEY) != 0);
      if (!opens) {
        // Sound that comes before the video's key frame may still belong after it.
        if (!is_video) pending_.push_back({*index, time, std::move(packet)});
        return {};
      }
      open(*index, video_stream_ < 0 ? stretch.start_us : time);
      auto flushed = flush_pending(*index);
      if (!flushed) return flushed;
    }
    if (time < *stretch.opener_us) return {};
    return write(std::move(packet), stretch.opener_us.value() - stretch.output_start_us);
  }

  Result<void> flush_pending(std::size_t index) {
    std::deque<PendingPacket> waiting = std::move(pending_);
    pending_.clear();
    for (auto& pending : waiting) {
      if (pending.stretch != index || pending.time_us < *stretches_[index].opener_us) continue;
      auto written = write(std::move(pending.packet), *stretches_[index].opener_us - stretches_[index].output_start_us);
      if (!written) return written;
    }
    return {};
  }

  // Writes the packet `shift_us` earlier than it lies in the source.
  Result<void> write(Packet packet, std::int64_t shift_us) {
    const int input_index = packet->stream_index;
    const auto output_index = static_cast<unsigned>(stream_map_[static_cast<std::size_t>(input_index)]);
    const AVRational input_base = input_.streams[input_index]->time_base;
    const std::int64_t shift = av_rescale_q(shift_us, kMicroseconds, input_base);
    if (packet->pts != AV_NOPTS_VALUE) packet->pts -= shift;
    if (packet->dts != AV_NOPTS_VALUE) packet->dts -= shift;
    av_packet_rescale_ts(packet.get(), input_base, output_.streams[output_index]->time_base);
    // Joined stretches may bring decoding times one tick out of order where they meet.
    std::int64_t& last = last_dts_[output_index];
    if (packet->dts != AV_NOPTS_VALUE) {
      if (last != INT64_MIN && packet->dts <= last) packet->dts = last + 1;
      if (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts) packet->pts = packet->dts;
      last = packet->dts;
    }
    packet->stream_index = static_cast<int>(output_index);
    packet->pos = -1;
    const int written = av_interleaved_write_frame(&output_, packet.get());
    if (written < 0) return ffmpeg_failure("writing the copy failed", written);
    ++written_;
    return {};
  }

  AVFormatContext& input_;   // owned by remux_media, which outlives the remuxer
  AVFormatContext& output_;  // likewise
  std::vector<int> stream_map_;
  std::vector<Stretch> stretches_;
  std::vector<std::int64_t> last_dts_;
  std::deque<PendingPacket> pending_;
  int video_stream_ = -1;
  std::size_t written_ = 0;  // packets in the copy
};

}  // namespace

std::string ffmpeg_file_url(const std::filesystem::path& path) { return "file:" + path.string(); }

Result<void> remux_media(const std::filesystem::path& source, const std::filesystem::path& destination,
                         std::span<const MediaRange> kept, std::stop_token stop) {
  auto input = open_media_file(source);
  if (!input) return input.error();

  const std::string destination_name = destination.string();
  const AVOutputFormat* format = av_guess_format(nullptr, destination_name.c_str(), nullptr);
  if (format == nullptr) return AppError::message("no container is known for " + destination.filename().string());

  auto file = common::AtomicFileWriter::open(destination);
  if (!file) return file.error();
  AVFormatContext* raw_output = nullptr;
  const std::string temporary_url = ffmpeg_file_url(file->temporary_path());
  if (avformat_alloc_output_context2(&raw_output, format, nullptr, temporary_url.c_str()) < 0 || raw_output == nullptr) {
    return AppError::message("out of memory for the copy");
  }
  OutputFormat output(raw_output);

  // Video and sound go across; data tracks (time codes, chapters) have no place in a copy.
  std::vector<int> stream_map((*input)->nb_streams, -1);
  for (unsigned i = 0; i < (*input)->nb_streams; ++i) {
    const AVCodecParameters& parameters = *(*input)->streams[i]->codecpar;
    if (parameters.codec_type != AVMEDIA_TYPE_VIDEO && parameters.codec_type != AVMEDIA_TYPE_AUDIO) continue;
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (stream == nullptr) return AppError::message("out of memory for the copy");
    const int copied = avcodec_parameters_copy(stream->codecpar, &parameters);
    if (copied < 0) return ffmpeg_failure("a track cannot be copied", copied);
    stream->codecpar->codec_tag = 0;  // the output container picks its own tag for the codec
    stream->time_base = (*input)->streams[i]->time_base;
    stream_map[i] = stream->index;
  }
  if (output->nb_streams == 0) return AppError::message("the recording holds neither video nor sound");

  const int opened = avio_open(&output->pb, temporary_url.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) return ffmpeg_failure("the copy cannot be created", opened);
  const int header = avformat_write_header(output.get(), nullptr);
  if (header < 0) return ffmpeg_failure("the copy cannot be written", header);

  auto copied = Remuxer(**input, *output, std::move(stream_map), kept).run(stop);
  if (!copied) return copied.error();
  const int trailer = av_write_trailer(output.get());
  if (trailer < 0) return ffmpeg_failure("finishing the copy failed", trailer);
  const int closed = avio_closep(&output->pb);
  if (closed < 0) return ffmpeg_failure("closing the copy failed", closed);
  return file->commit();
}

}  // namespace vantorix::platform::linux
