/*
 * Converts a media file by reading its packets one by one and handing each to the lane of its
 * stream. VideoLane decodes, scales where needed and encodes; AudioLane either copies packets or
 * passes them to an AudioReencoder. Both lanes write into the same output context, so they must be
 * opened before the header is written. At the end of the source each lane is drained with a null
 * packet, and only then is the output finished.
 */
#include "platform/linux/video_converter.h"

#include "platform/linux/audio_reencoder.h"
#include "platform/linux/encoder_output.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/file_output.h"
#include "platform/linux/media_probe.h"
#include "platform/linux/stream_decoder.h"
#include "platform/linux/x264_settings.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace vantorix::platform::linux {
namespace {

using common::AppError;
using common::Result;

// What the web views decode of audio in an MP4 or MOV file, so it is copied as it is.
bool is_web_audio_codec(AVCodecID codec) { return codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_MP3; }

// 4:2:0 chroma has half the width and height, so sides must be even: 1079 becomes 1080, and 1080
// stays.
int even(int value) { return value + (value & 1); }

// The first video stream, decoded and encoded again as H.264.
class VideoLane {
 public:
  // The steps depend on each other: the encoder takes its size and colours from the opened
  // decoder, and the output stream takes its parameters from the opened encoder, whose codec
  // headers exist only after avcodec_open2.
  static Result<VideoLane> open(AVFormatContext& input, AVStream& stream, AVFormatContext& output) {
    VideoLane lane;
    lane.input_ = &stream;
    // As many threads as the decoder likes: ProRes and HEVC decode in parallel.
    auto decoder = open_stream_decoder(stream, 0);
    if (!decoder) return decoder.error();
    lane.decoder_ = std::move(*decoder);

    const AVCodec* codec = avcodec_find_encoder_by_name(kX264EncoderName);
    if (codec == nullptr) return ffmpeg_failure(AVERROR_ENCODER_NOT_FOUND);
    lane.encoder_.reset(avcodec_alloc_context3(codec));
    if (!lane.encoder_) return ffmpeg_failure(AVERROR(ENOMEM));
    AVCodecContext& encoder = *lane.encoder_;
    const AVRational rate = av_guess_frame_rate(&input, &stream, nullptr);
    // The fallback only serves the key frame distance; an unknown rate is not set on the encoder.
    const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : kFallbackFramesPerSecond;
    encoder.width = even(lane.decoder_->width);
    encoder.height = even(lane.decoder_->height);
    encoder.sample_aspect_ratio = lane.decoder_->sample_aspect_ratio;
    encoder.pix_fmt = AV_PIX_FMT_YUV420P;
    // Sharing the source's time base lets encode_picture pass timestamps on without rescaling
    // them.
    encoder.time_base = stream.time_base;
    if (rate.num > 0 && rate.den > 0) encoder.framerate = rate;
    // Key frame distance in pictures. At 29.97 frames per second, an interval of 2 seconds would
    // give 59.94, rounded to 60. A very slow video still gets at least 1.
    encoder.gop_size = std::max(1, static_cast<int>(std::lround(fps * kKeyFrameSeconds)));
    encoder.thread_count = kX264Threads;
    encoder.color_range = lane.decoder_->color_range;
    encoder.color_primaries = lane.decoder_->color_primaries;
    encoder.color_trc = lane.decoder_->color_trc;
    encoder.colorspace = lane.decoder_->colorspace;
    // Containers such as MP4 keep the codec headers once in the file's header instead of in the
    // stream. The flag works only if set before the encoder is opened.
    if ((output.oformat->flags & AVFMT_GLOBALHEADER) != 0) encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", kX264Preset, 0);
    av_dict_set(&options, "crf", kX264Crf, 0);
    const int opened = avcodec_open2(&encoder, codec, &options);
    // avcodec_open2 leaves options it did not use in the dictionary, so it is freed before the
    // result is looked at.
    av_dict_free(&options);
    if (opened < 0) return ffmpeg_failure(opened);

    lane.output_ = avformat_new_stream(&output, nullptr);
    if (lane.output_ == nullptr) return ffmpeg_failure(AVERROR(ENOMEM));
    if (const int copied = avcodec_parameters_from_context(lane.output_->codecpar, &encoder); copied < 0) {
      return ffmpeg_failure(copied);
    }
    // Only a wish: the muxer may choose another time base when the header is written.
    lane.output_->time_base = encoder.time_base;
    lane.output_->avg_frame_rate = rate;
    if (auto kept = keep_rotation(stream, *lane.output_); !kept) return kept.error();
    lane.decoded_.reset(av_frame_alloc());
    lane.packet_.reset(av_packet_alloc());
    if (!lane.decoded_ || !lane.packet_) return ffmpeg_failure(AVERROR(ENOMEM));
    return lane;
  }

  int input_index() const { return input_->index; }

  // One packet of the source, or none at the end to drain the decoder.
  Result<void> decode(const AVPacket* packet, AVFormatContext& output) {
    // A null packet starts the decoder's draining. The loop below empties the decoder after each
    // packet, so it can accept the next one; AVERROR_EOF only says that draining has already
    // begun.
    if (const int sent = avcodec_send_packet(decoder_.get(), packet); sent < 0 && sent != AVERROR_EOF) {
      return ffmpeg_failure(sent);
    }
    for (;;) {
      const int received = avcodec_receive_frame(decoder_.get(), decoded_.get());
      // One packet may yield no picture or several. EAGAIN means that the decoder wants more
      // input, AVERROR_EOF that it has given its last picture.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
      if (received < 0) return ffmpeg_failure(received);
      auto encoded = encode_picture(output);
      av_frame_unref(decoded_.get());
      if (!encoded) return encoded;
    }
    // The encoder gets its end signal only after the decoder's last pictures have gone in; sent
    // earlier, it would make the encoder refuse them.
    if (packet == nullptr) return encode_into(*encoder_, *output_, output, nullptr, *packet_);
    return {};
  }

 private:
  VideoLane() = default;

  // A rotated phone video stays upright: the display matrix goes with the stream.
  static Result<void> keep_rotation(const AVStream& input, AVStream& output) {
    std::size_t size = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(&input, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // Most files need no rotation, so a missing matrix is a success.
    if (matrix == nullptr || size == 0) return {};
    // The output stream owns its side data, hence a copy that does not depend on the input
    // context.
    std::uint8_t* copy = av_stream_new_side_data(&output, AV_PKT_DATA_DISPLAYMATRIX, size);
    if (copy == nullptr) return ffmpeg_failure(AVERROR(ENOMEM));
    std::memcpy(copy, matrix, size);
    return {};
  }

  Result<void> encode_picture(AVFormatContext& output) {
    AVFrame* picture = decoded_.get();
    // Compared for each picture, because a stream may change size or format midway while the
    // encoder's stay fixed. A 1920x1080 YUV420P picture goes straight in; a 1919 pixels wide or
    // 10-bit one is scaled first.
    if (decoded_->format != encoder_->pix_fmt || decoded_->width != encoder_->width ||
        decoded_->height != encoder_->height) {
      auto scaled = scale(*decoded_);
      if (!scaled) return scaled.error();
      picture = *scaled;
    }
    std::int64_t pts = decoded_->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = last_pts_ + 1;
    // The encoder needs rising times; a file that repeats one is shown a tick later.
    pts = std::max(pts, last_pts_ + 1);
    // With a last time of 100, an incoming 100 or 98 becomes 101, while 105 stays 105.
    last_pts_ = pts;
    picture->pts = pts;
    // The decoder leaves the source's picture type here, and the encoder would take it as an
    // order. Clearing it lets x264 place its own key frames.
    picture->pict_type = AV_PICTURE_TYPE_NONE;
    return encode_into(*encoder_, *output_, output, picture, *packet_);
  }

  Result<AVFrame*> scale(const AVFrame& frame) {
    // sws_getCachedContext returns the same context when the parameters match, or frees it and
    // makes a new one. Ownership must therefore be released to it first, or the old context would
    // be freed twice.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                       static_cast<AVPixelFormat>(frame.format), encoder_->width, encoder_->height,
                                       encoder_->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return ffmpeg_failure(AVERROR(EINVAL));
    // Allocated once and reused, since the encoder's format and size do not change.
    if (!scaled_) {
      scaled_.reset(av_frame_alloc());
      if (!scaled_) return ffmpeg_failure(AVERROR(ENOMEM));
      scaled_->format = encoder_->pix_fmt;
      scaled_->width = encoder_->width;
      scaled_->height = encoder_->height;
      if (const int allocated = av_frame_get_buffer(scaled_.get(), 0); allocated < 0) return ffmpeg_failure(allocated);
    }
    // The encoder may still hold the previous picture's buffer. This then switches to a buffer of
    // our own, so pictures waiting in the encoder are not overwritten.
    if (const int writable = av_frame_make_writable(scaled_.get()); writable < 0) return ffmpeg_failure(writable);
    sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, scaled_->data, scaled_->linesize);
    // Brings over the timestamps and also the picture type, so encode_picture sets both only after
    // scaling.
    av_frame_copy_props(scaled_.get(), &frame);
    return scaled_.get();
  }

  AVStream* input_ = nullptr;   // owned by the input context
  AVStream* output_ = nullptr;  // owned by the output context
  CodecContext decoder_;
  CodecContext encoder_;
  ScaleContext scaler_;
  Frame decoded_;
  Frame scaled_;
  Packet packet_;
  // Below real timestamps, so the first picture keeps its own time even when that is negative, yet
  // distinct from AV_NOPTS_VALUE, which is the minimum itself.
  std::int64_t last_pts_ = std::numeric_limits<std::int64_t>::min() / 2;
};

// The first audio stream: its packets as they are when the web views decode them, else AAC.
class AudioLane {
 public:
  static Result<AudioLane> open(AVStream& stream, AVFormatContext& output) {
    AudioLane lane;
    lane.input_ = &stream;
    // When re-encoding, output_ stays null and take hands everything to the reencoder, the end of
    // the stream included.
    if (!is_web_audio_codec(stream.codecpar->codec_id)) {
      auto decoder = open_stream_decoder(stream, 0);
      if (!decoder) return decoder.error();
      auto reencoder = AudioReencoder::open(std::move(*decoder), output);
      if (!reencoder) return reencoder.error();
      lane.reencoder_ = std::move(*reencoder);
      return lane;
    }
    lane.output_ = avformat_new_stream(&output, nullptr);
    if (lane.output_ == nullptr) return ffmpeg_failure(AVERROR(ENOMEM));
    if (const int copied = avcodec_parameters_copy(lane.output_->codecpar, stream.codecpar); copied < 0) {
      return ffmpeg_failure(copied);
    }
    // The source container's tag may mean nothing in the target's; the muxer picks its own.
    lane.output_->codecpar->codec_tag = 0;
    lane.output_->time_base = stream.time_base;
    return lane;
  }

  int input_index() const { return input_->index; }

  Result<void> take(AVPacket* packet, AVFormatContext& output) {
    if (reencoder_) return reencoder_->take(packet, output);
    // Copied packets are not held back in this lane, so there is nothing to drain.
    if (packet == nullptr) return {};
    // The muxer may have changed the stream's time base while writing the header: a time of 44100
    // in 1/44100 units becomes 1000 in 1/1000 units.
    av_packet_rescale_ts(packet, input_->time_base, output_->time_base);
    packet->stream_index = output_->index;
    // The byte position in the source means nothing in the target.
    packet->pos = -1;
    // Takes over the packet's reference and leaves the packet blank, so the caller's later unref
    // does nothing. The muxer may hold packets back to interleave the streams by time.
    if (const int written = av_interleaved_write_frame(&output, packet); written < 0) return ffmpeg_failure(written);
    return {};
  }

 private:
  AudioLane() = default;

  AVStream* input_ = nullptr;   // owned by the input context
  AVStream* output_ = nullptr;  // owned by the output context; null when re-encoding
  std::optional<AudioReencoder> reencoder_;
};

}  // namespace

Result<void> convert_video(const std::filesystem::path& source, const std::filesystem::path& target,
                           std::string_view container, std::stop_token stop, const CopyProgressCallback& progress) {
  auto input = open_media_file(source);
  if (!input) return input.error();
  AVStream* video_stream = first_stream_of(**input, AVMEDIA_TYPE_VIDEO);
  // A video stream is required; a file without audio is converted without an audio lane.
  if (video_stream == nullptr) return ffmpeg_failure(AVERROR_STREAM_NOT_FOUND);
  AVStream* audio_stream = first_stream_of(**input, AVMEDIA_TYPE_AUDIO);

  auto output = FileOutput::create(target, container);
  if (!output) return output.error();
  auto video = VideoLane::open(**input, *video_stream, output->context());
  if (!video) return video.error();
  std::optional<AudioLane> audio;
  if (audio_stream != nullptr) {
    auto opened = AudioLane::open(*audio_stream, output->context());
    if (!opened) return opened.error();
    audio = std::move(*opened);
  }
  if (auto started = output->write_header(); !started) return started;

  // avio_size is negative when the size is unknown; the callback then sees a total of 0.
  const std::int64_t total = std::max<std::int64_t>(avio_size((*input)->pb), 0);
  Packet packet(av_packet_alloc());
  if (!packet) return ffmpeg_failure(AVERROR(ENOMEM));
  for (;;) {
    // Checked once per packet, and not again once draining has begun. Stopping leaves without
    // calling finish.
    if (stop.stop_requested()) return AppError::file(std::string(kCopyStopped));
    const int read = av_read_frame(input->get(), packet.get());
    if (read == AVERROR_EOF) break;
    if (read < 0) return ffmpeg_failure(read);
    // Starts as a success, so packets of other streams, such as subtitles or a second audio track,
    // are dropped without an error.
    Result<void> taken;
    if (packet->stream_index == video->input_index()) {
      taken = video->decode(packet.get(), output->context());
    } else if (audio && packet->stream_index == audio->input_index()) {
      taken = audio->take(packet.get(), output->context());
    }
    // Before the error check, so the packet is released on both paths and blank for the next read.
    av_packet_unref(packet.get());
    if (!taken) return taken;
    if (progress) {
      // Measures how far the source has been read, not how much has been written.
      const std::int64_t position = std::max<std::int64_t>(avio_tell((*input)->pb), 0);
      progress(CopyProgress{static_cast<std::uint64_t>(position), static_cast<std::uint64_t>(total)});
    }
  }
  if (auto drained = video->decode(nullptr, output->context()); !drained) return drained;
  if (audio) {
    if (auto drained = audio->take(nullptr, output->context()); !drained) return drained;
  }
  return output->finish();
}

}  // namespace vantorix::platform::linux
