#include "platform/linux/audio_reencoder.h"

#include "platform/linux/encoder_output.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace vantorix::platform::linux {
namespace {

using common::Result;

constexpr int kFallbackSampleRate = 48000;

int supported_rate(const AVCodec& codec, int wished) {
  if (codec.supported_samplerates == nullptr) return wished;
  for (const int* rate = codec.supported_samplerates; *rate != 0; ++rate) {
    if (*rate == wished) return wished;
  }
  return kFallbackSampleRate;
}

}  // namespace

Result<AudioReencoder> AudioReencoder::open(CodecContext decoder, AVFormatContext& output) {
  AudioReencoder lane;
  lane.decoder_ = std::move(decoder);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (codec == nullptr) return ffmpeg_failure(AVERROR_ENCODER_NOT_FOUND);
  lane.encoder_.reset(avcodec_alloc_context3(codec));
  if (!lane.encoder_) return ffmpeg_failure(AVERROR(ENOMEM));
  AVCodecContext& encoder = *lane.encoder_;
  AVChannelLayout& source_layout = lane.decoder_->ch_layout;
  // A layout the file does not spell out is taken as the usual one for its channel count.
  if (source_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&source_layout, source_layout.nb_channels);
  av_channel_layout_default(&encoder.ch_layout, source_layout.nb_channels == 1 ? 1 : 2);
  encoder.sample_rate = supported_rate(*codec, lane.decoder_->sample_rate);
  encoder.sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder.time_base = AVRational{1, encoder.sample_rate};
  if ((output.oformat->flags & AVFMT_GLOBALHEADER) != 0) encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(&encoder, codec, nullptr); opened < 0) return ffmpeg_failure(opened);

  SwrContext* resampler = nullptr;
  if (const int made =
          swr_alloc_set_opts2(&resampler, &encoder.ch_layout, encoder.sample_fmt, encoder.sample_rate, &source_layout,
                              lane.decoder_->sample_fmt, lane.decoder_->sample_rate, 0, nullptr);
      made < 0) {
    return ffmpeg_failure(made);
  }
  lane.resampler_.reset(resampler);
  if (const int started = swr_init(resampler); started < 0) return ffmpeg_failure(started);
  lane.queue_.reset(av_audio_fifo_alloc(encoder.sample_fmt, encoder.ch_layout.nb_channels, encoder.frame_size));
  lane.decoded_.reset(av_frame_alloc());
  lane.packet_.reset(av_packet_alloc());
  if (!lane.queue_ || !lane.decoded_ || !lane.packet_) return ffmpeg_failure(AVERROR(ENOMEM));

  lane.output_ = avformat_new_stream(&output, nullptr);
  if (lane.output_ == nullptr) return ffmpeg_failure(AVERROR(ENOMEM));
  if (const int copied = avcodec_parameters_from_context(lane.output_->codecpar, &encoder); copied < 0) {
    return ffmpeg_failure(copied);
  }
  lane.output_->time_base = encoder.time_base;
  return lane;
}

Result<void> AudioReencoder::take(const AVPacket* packet, AVFormatContext& output) {
  if (const int sent = avcodec_send_packet(decoder_.get(), packet); sent < 0 && sent != AVERROR_EOF) {
    return ffmpeg_failure(sent);
  }
  for (;;) {
    const int received = avcodec_receive_frame(decoder_.get(), decoded_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
    if (received < 0) return ffmpeg_failure(received);
    auto queued = queue_decoded(decoded_.get());
    av_frame_unref(decoded_.get());
    if (!queued) return queued;
    if (auto encoded = encode_queued(output, false); !encoded) return encoded;
  }
  if (packet != nullptr) return {};
  if (auto flushed = queue_decoded(nullptr); !flushed) return flushed;
  if (auto encoded = encode_queued(output, true); !encoded) return encoded;
  return encode_into(*encoder_, *output_, output, nullptr, *packet_);
}

Result<void> AudioReencoder::queue_decoded(const AVFrame* frame) {
  if (frame != nullptr && next_sample_ < 0) {
    // The first sound keeps its place on the timeline, so the picture and the sound stay together.
    const std::int64_t start = frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
    next_sample_ = std::max<std::int64_t>(0, av_rescale_q(start, decoder_->pkt_timebase, encoder_->time_base));
  }
  const int input_samples = frame != nullptr ? frame->nb_samples : 0;
  const int room = swr_get_out_samples(resampler_.get(), input_samples);
  if (room <= 0) return {};
  Frame converted(av_frame_alloc());
  if (!converted) return ffmpeg_failure(AVERROR(ENOMEM));
  converted->format = encoder_->sample_fmt;
  converted->sample_rate = encoder_->sample_rate;
  if (const int copied = av_channel_layout_copy(&converted->ch_layout, &encoder_->ch_layout); copied < 0) {
    return ffmpeg_failure(copied);
  }
  converted->nb_samples = room;
  if (const int allocated = av_frame_get_buffer(converted.get(), 0); allocated < 0) return ffmpeg_failure(allocated);
  const int made =
      swr_convert(resampler_.get(), converted->data, room,
                  frame != nullptr ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, input_samples);
  if (made < 0) return ffmpeg_failure(made);
  if (made > 0 && av_audio_fifo_write(queue_.get(), reinterpret_cast<void**>(converted->data), made) < made) {
    return ffmpeg_failure(AVERROR(ENOMEM));
  }
  return {};
}

Result<void> AudioReencoder::encode_queued(AVFormatContext& output, bool is_last) {
  const int frame_size = encoder_->frame_size;
  while (av_audio_fifo_size(queue_.get()) >= frame_size || (is_last && av_audio_fifo_size(queue_.get()) > 0)) {
    const int samples = std::min(frame_size, av_audio_fifo_size(queue_.get()));
    Frame frame(av_frame_alloc());
    if (!frame) return ffmpeg_failure(AVERROR(ENOMEM));
    frame->format = encoder_->sample_fmt;
    frame->sample_rate = encoder_->sample_rate;
    if (const int copied = av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout); copied < 0) {
      return ffmpeg_failure(copied);
    }
    frame->nb_samples = samples;
    if (const int allocated = av_frame_get_buffer(frame.get(), 0); allocated < 0) return ffmpeg_failure(allocated);
    if (av_audio_fifo_read(queue_.get(), reinterpret_cast<void**>(frame->data), samples) < samples) {
      return ffmpeg_failure(AVERROR(EIO));
    }
    frame->pts = std::max<std::int64_t>(next_sample_, 0);
    next_sample_ = frame->pts + samples;
    if (auto drained = encode_into(*encoder_, *output_, output, frame.get(), *packet_); !drained) return drained;
  }
  return {};
}

}  // namespace vantorix::platform::linux
