/*
 * Opens a media file with FFmpeg, decodes its first video stream and its audio streams to the end,
 * and collects what a test wants to check: sizes, counts, timestamp order, loudness and the colour
 * at one probe point. Packets go to the decoder of their stream, and take_frames() empties that
 * decoder after each packet and again after the final flush.
 */
#include "support/media_facts.h"

#include "platform/linux/ffmpeg_handles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace vantorix::test_support {

namespace {

using platform::linux::CodecContext;
using platform::linux::Frame;
using platform::linux::InputFormat;
using platform::linux::Packet;

// Gives null when there is no decoder for the codec or it will not open. The parameters are copied
// in before opening because many codecs need their setup data at that point.
CodecContext open_decoder(const AVCodecParameters& parameters) {
  const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
  CodecContext decoder(avcodec_alloc_context3(codec));
  avcodec_parameters_to_context(decoder.get(), &parameters);
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
  return decoder;
}

float peak_of(const AVFrame& frame) {
  float peak = 0;
  // Only planar float samples are measured; other formats report a peak of 0.
  if (frame.format != AV_SAMPLE_FMT_FLTP) return peak;
  for (int channel = 0; channel < frame.ch_layout.nb_channels; ++channel) {
    const auto* samples = reinterpret_cast<const float*>(frame.data[channel]);
    for (int i = 0; i < frame.nb_samples; ++i) peak = std::max(peak, std::fabs(samples[i]));
  }
  return peak;
}

}  // namespace

MediaFacts read_media(const std::filesystem::path& file, int probe_x, int probe_y) {
  MediaFacts facts;
  AVFormatContext* raw = nullptr;
  // A file that cannot be opened or probed yields the default facts, not an error.
  if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return facts;
  InputFormat input(raw);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return facts;
  // FFmpeg counts the duration in microseconds, so 2500000 becomes 2.5.
  facts.duration_seconds = static_cast<double>(input->duration) / AV_TIME_BASE;

  std::map<int, CodecContext> decoders;
  std::map<int, std::size_t> audio_index;
  int video = -1;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters& parameters = *input->streams[i]->codecpar;
    const int index = static_cast<int>(i);
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && video < 0) {
      video = index;
      facts.codec = avcodec_get_name(parameters.codec_id);
      facts.width = parameters.width;
      facts.height = parameters.height;
    } else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
      // Maps the stream's number to its place in facts.audio: with video at 0 and audio at 1 and
      // 2, stream 2 is track 1.
      audio_index[index] = facts.audio.size();
      facts.audio.push_back({.codec = avcodec_get_name(parameters.codec_id),
                             .sample_rate = parameters.sample_rate,
                             .channels = parameters.ch_layout.nb_channels});
    } else {
      continue;
    }
    // A stream without a working decoder stays listed with its codec, but its packets are skipped
    // and its counts stay at zero.
    if (auto decoder = open_decoder(parameters)) decoders[index] = std::move(decoder);
  }

  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  std::optional<std::int64_t> last_timestamp;
  auto take_frames = [&](int index) {
    AVCodecContext* decoder = decoders[index].get();
    while (avcodec_receive_frame(decoder, frame.get()) == 0) {
      if (index == video) {
        ++facts.decoded_frames;
        const std::int64_t timestamp = frame->best_effort_timestamp;
        // Equal timestamps count as not rising, so 10, 20, 20 clears the flag for good.
        if (last_timestamp && !(timestamp > *last_timestamp)) facts.has_rising_timestamps = false;
        last_timestamp = timestamp;
        // Reads 8-bit planar 4:2:0 layout, where chroma has half the resolution: a probe at (101,
        // 51) takes U and V from (50, 25). The format is not checked here, and the probe must lie
        // inside the picture.
        facts.last_frame_yuv = std::array<int, 3>{frame->data[0][probe_y * frame->linesize[0] + probe_x],
                                                  frame->data[1][probe_y / 2 * frame->linesize[1] + probe_x / 2],
                                                  frame->data[2][probe_y / 2 * frame->linesize[2] + probe_x / 2]};
        if (!facts.first_frame_yuv) facts.first_frame_yuv = facts.last_frame_yuv;
      } else {
        AudioTrackFacts& track = facts.audio[audio_index[index]];
        // A frame of 1024 samples at 48000 Hz adds about 0.021 seconds.
        track.decoded_seconds += static_cast<double>(frame->nb_samples) / frame->sample_rate;
        track.peak = std::max(track.peak, peak_of(*frame));
      }
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    const int index = packet->stream_index;
    if (decoders.contains(index)) {
      // Counts packets as stored, while decoded_frames counts what the decoder gave back, so a
      // test can compare the two.
      if (index == video) ++facts.frames;
      avcodec_send_packet(decoders[index].get(), packet.get());
      take_frames(index);
    }
    av_packet_unref(packet.get());
  }
  for (auto& [index, decoder] : decoders) {
    // A null packet tells the decoder that the input has ended. Without it, frames held back for
    // reordering would be lost, and last_frame_yuv could come from an earlier frame.
    avcodec_send_packet(decoder.get(), nullptr);
    take_frames(index);
  }
  return facts;
}

}  // namespace vantorix::test_support
