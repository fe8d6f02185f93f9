#include "platform/linux/mp4_writer.h"

#include "platform/linux/media_remux.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <utility>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

// The video track's clock: fine enough that frames of any rate keep their own instants.
constexpr AVRational kVideoTimeBase{1, 90000};
constexpr std::int64_t kAudioBitRate = 160'000;
// How far a chunk may stray from where the track expects it before the track is realigned.
constexpr std::int64_t kAudioResyncSamples = kAudioSampleRate / 10;
// The movie header goes first, with no samples, and each fragment carries its own index: a file
// cut off anywhere plays up to its last complete fragment.
constexpr const char* kFragmentedMovie = "empty_moov+default_base_moof";
constexpr const char* kFragmentMicroseconds = "500000";
// A sound track that stops delivering (a source that stalls) holds the pictures back no longer
// than this before they are written without it.
constexpr std::int64_t kLongestInterleaveWaitMicroseconds = 500'000;

StreamError failure(StreamFailure kind, std::string description) { return {kind, std::move(description)}; }

AppError ffmpeg_failure(const char* what, int code) {
  return AppError::message(std::string(what) + ": " + ffmpeg_error_text(code));
}

std::int64_t to_time_base(std::chrono::nanoseconds since_start, AVRational time_base) {
  return av_rescale_q(since_start.count(), AVRational{1, 1'000'000'000}, time_base);
}

common::Result<CodecContext, StreamError> open_video_encoder(const AVCodec& codec, const VideoEncoding& video,
                                                             bool needs_global_header) {
  CodecContext encoder(avcodec_alloc_context3(&codec));
  if (!encoder) return failure(StreamFailure::RecordingOutput, "out of memory for the video encoder");
  encoder->width = static_cast<int>(video.width + (video.width & 1));
  encoder->height = static_cast<int>(video.height + (video.height & 1));
  encoder->pix_fmt = AV_PIX_FMT_YUV420P;
  encoder->time_base = kVideoTimeBase;
  encoder->framerate = AVRational{static_cast<int>(video.frames_per_second), 1};
  // A key frame every two seconds keeps seeking in the editor quick.
  encoder->gop_size = static_cast<int>(video.frames_per_second * 2);
  // No B-frames: every picture depends only on earlier ones, so a file cut short by a crash, or
  // cut at a key frame, decodes to its last picture, and decoding times never run below zero
  // (a fragmented MP4 would otherwise start its video a few frames after its sound).
  encoder->max_b_frames = 0;
  encoder->thread_count = video.threads;
  encoder->color_range = AVCOL_RANGE_MPEG;
  encoder->colorspace = AVCOL_SPC_BT709;
  encoder->color_primaries = AVCOL_PRI_BT709;
  encoder->color_trc = AVCOL_TRC_BT709;
  if (needs_global_header) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", video.preset.c_str(), 0);
  av_dict_set(&options, "crf", kX264Crf, 0);
  // A picture marked as a key frame starts a closed group of pictures that decodes alone.
  av_dict_set(&options, "forced-idr", "1", 0);
  av_dict_set(&options, "x264-params", kX264NoHeldPictures, 0);
  const int opened = avcodec_open2(encoder.get(), &codec, &options);
  av_dict_free(&options);
  if (opened < 0) {
    return failure(StreamFailure::RecordingOutput,
                   "the H.264 encoder refused the settings: " + ffmpeg_error_text(opened));
  }
  return encoder;
}

common::Result<CodecContext, StreamError> open_audio_encoder(const AVCodec& codec, bool needs_global_header) {
  CodecContext encoder(avcodec_alloc_context3(&codec));
  if (!encoder) return failure(StreamFailure::RecordingOutput, "out of memory for the audio encoder");
  encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder->sample_rate = kAudioSampleRate;
  av_channel_layout_default(&encoder->ch_layout, kAudioChannels);
  encoder->bit_rate = kAudioBitRate;
  encoder->time_base = AVRational{1, kAudioSampleRate};
  if (needs_global_header) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int opened = avcodec_open2(encoder.get(), &codec, nullptr);
  if (opened < 0) {
    return failure(StreamFailure::RecordingOutput,
                   "the AAC encoder refused the settings: " + ffmpeg_error_text(opened));
  }
  return encoder;
}

common::Result<AVStream*, StreamError> add_stream(AVFormatContext& output, const AVCodecContext& encoder) {
  AVStream* stream = avformat_new_stream(&output, nullptr);
  if (stream == nullptr) return failure(StreamFailure::RecordingOutput, "out of memory for a track");
  const int copied = avcodec_parameters_from_context(stream->codecpar, &encoder);
  if (copied < 0)
    return failure(StreamFailure::RecordingOutput, "a track cannot be set up: " + ffmpeg_error_text(copied));
  stream->time_base = encoder.time_base;
  return stream;
}

}  // namespace

common::Result<Mp4Writer, StreamError> Mp4Writer::open(const std::filesystem::path& path, const VideoEncoding& video,
                                                       std::size_t audio_tracks) {
  const AVCodec* h264 = avcodec_find_encoder_by_name(kX264EncoderName);
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  const AVOutputFormat* mp4 = av_guess_format("mp4", nullptr, nullptr);
  if (h264 == nullptr || mp4 == nullptr || (audio_tracks > 0 && aac == nullptr)) {
    return failure(StreamFailure::FileRecordingUnsupported, "FFmpeg was built without libx264, AAC or MP4");
  }

  Mp4Writer writer;
  writer.path_ = path;
  AVFormatContext* raw_output = nullptr;
  const std::string name = ffmpeg_file_url(path);
  if (avformat_alloc_output_context2(&raw_output, mp4, nullptr, name.c_str()) < 0 || raw_output == nullptr) {
    return failure(StreamFailure::RecordingOutput, "out of memory for the MP4 writer");
  }
  writer.output_.reset(raw_output);
  const bool needs_global_header = (mp4->flags & AVFMT_GLOBALHEADER) != 0;

  auto video_encoder = open_video_encoder(*h264, video, needs_global_header);
  if (!video_encoder) return video_encoder.error();
  writer.video_encoder_ = std::move(*video_encoder);
  auto video_stream = add_stream(*writer.output_, *writer.video_encoder_);
  if (!video_stream) return video_stream.error();
  writer.video_stream_ = *video_stream;
  writer.frame_interval_ =
      std::chrono::nanoseconds(1'000'000'000 / std::max<std::uint32_t>(video.frames_per_second, 1));

  for (std::size_t i = 0; i < audio_tracks; ++i) {
    auto encoder = open_audio_encoder(*aac, needs_global_header);
    if (!encoder) return encoder.error();
    auto stream = add_stream(*writer.output_, **encoder);
    if (!stream) return stream.error();
    AudioTrack track;
    track.encoder = std::move(*encoder);
    track.stream = *stream;
    writer.audio_.push_back(std::move(track));
  }

  writer.packet_.reset(av_packet_alloc());
  if (!writer.packet_) return failure(StreamFailure::RecordingOutput, "out of memory for the MP4 writer");
  const std::string shown = path.string();
  const int opened = avio_open(&writer.output_->pb, name.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0)
    return failure(StreamFailure::AttachOutput, "cannot create " + shown + ": " + ffmpeg_error_text(opened));
  // Each fragment reaches the file when the muxer completes it, not when the I/O buffer fills.
  writer.output_->flags |= AVFMT_FLAG_FLUSH_PACKETS;
  writer.output_->max_interleave_delta = kLongestInterleaveWaitMicroseconds;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", kFragmentedMovie, 0);
  av_dict_set(&options, "frag_duration", kFragmentMicroseconds, 0);
  const int header = avformat_write_header(writer.output_.get(), &options);
  av_dict_free(&options);
  if (header < 0)
    return failure(StreamFailure::AttachOutput, "cannot write to " + shown + ": " + ffmpeg_error_text(header));
  return writer;
}

common::Result<void> Mp4Writer::encode(AVCodecContext& encoder, AVStream& stream, const AVFrame* frame) {
  const int sent = avcodec_send_frame(&encoder, frame);
  if (sent < 0) return ffmpeg_failure("encoding failed", sent);
  while (true) {
    const int received = avcodec_receive_packet(&encoder, packet_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
    if (received < 0) return ffmpeg_failure("encoding failed", received);
    av_packet_rescale_ts(packet_.get(), encoder.time_base, stream.time_base);
    packet_->stream_index = stream.index;
    const int written = av_interleaved_write_frame(output_.get(), packet_.get());
    if (written < 0) return ffmpeg_failure("writing the file failed", written);
  }
}

common::Result<void> Mp4Writer::write_video(Frame picture, std::chrono::nanoseconds since_start) {
  // Two frames taken within one tick of the track's clock still need increasing timestamps.
  picture->pts = std::max(to_time_base(since_start, kVideoTimeBase), last_video_pts_ + 1);
  last_video_pts_ = picture->pts;
  return encode(*video_encoder_, *video_stream_, picture.get());
}

common::Result<void> Mp4Writer::write_audio(std::size_t track_index, std::span<const float> interleaved,
                                            std::chrono::nanoseconds since_start) {
  AudioTrack& track = audio_.at(track_index);
  const std::int64_t heard = to_time_base(since_start, AVRational{1, kAudioSampleRate});
  const auto frames = static_cast<std::int64_t>(interleaved.size() / kAudioChannels);
  if (track.next_sample < 0) track.next_sample = std::max<std::int64_t>(heard, 0);
  // Chunks follow each other without gaps while the source keeps time; one that comes far off
  // (a source that paused, or a clock step) moves the track back into line with the video.
  const std::int64_t expected = track.next_sample + static_cast<std::int64_t>(track.pending[0].size());
  std::int64_t skipped = std::max<std::int64_t>(0, -heard);
  if (heard - expected > kAudioResyncSamples) {
    for (auto& channel : track.pending) channel.insert(channel.end(), static_cast<std::size_t>(heard - expected), 0.0f);
  } else if (expected - heard > kAudioResyncSamples) {
    skipped = std::max(skipped, expected - heard);
  }
  for (std::int64_t i = skipped; i < frames; ++i) {
    for (int channel = 0; channel < kAudioChannels; ++channel) {
      track.pending[channel].push_back(interleaved[static_cast<std::size_t>(i * kAudioChannels + channel)]);
    }
  }
  return encode_pending_audio(track, false);
}

common::Result<void> Mp4Writer::encode_pending_audio(AudioTrack& track, bool is_last) {
  const auto frame_size = static_cast<std::size_t>(track.encoder->frame_size);
  while (track.pending[0].size() >= frame_size || (is_last && !track.pending[0].empty())) {
    const std::size_t count = std::min(frame_size, track.pending[0].size());
    Frame frame(av_frame_alloc());
    if (!frame) return AppError::message("out of memory for audio frames");
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = kAudioSampleRate;
    frame->nb_samples = static_cast<int>(count);
    av_channel_layout_copy(&frame->ch_layout, &track.encoder->ch_layout);
    const int allocated = av_frame_get_buffer(frame.get(), 0);
    if (allocated < 0) return ffmpeg_failure("audio frames cannot be allocated", allocated);
    for (int channel = 0; channel < kAudioChannels; ++channel) {
      auto& samples = track.pending[channel];
      std::copy_n(samples.begin(), count, reinterpret_cast<float*>(frame->data[channel]));
      samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
    }
    frame->pts = track.next_sample;
    track.next_sample += static_cast<std::int64_t>(count);
    auto encoded = encode(*track.encoder, *track.stream, frame.get());
    if (!encoded) return encoded;
  }
  return {};
}

common::Result<void> Mp4Writer::finish() {
  if (is_finished_) return {};
  is_finished_ = true;
  auto video = encode(*video_encoder_, *video_stream_, nullptr);
  if (!video) return video;
  for (auto& track : audio_) {
    if (track.next_sample < 0) continue;
    auto rest = encode_pending_audio(track, true);
    if (!rest) return rest;
    auto flushed = encode(*track.encoder, *track.stream, nullptr);
    if (!flushed) return flushed;
  }
  const int trailer = av_write_trailer(output_.get());
  if (trailer < 0) return ffmpeg_failure("finishing the file failed", trailer);
  const int closed = avio_closep(&output_->pb);
  if (closed < 0) return ffmpeg_failure("closing the file failed", closed);
  // Players need an ordinary file to know its length before reading it through.
  return remux_media(path_, path_, {}, {});
}

std::chrono::duration<double> Mp4Writer::written_duration() const {
  if (last_video_pts_ < 0) return std::chrono::duration<double>(0);
  return std::chrono::duration<double>(static_cast<double>(last_video_pts_) * av_q2d(kVideoTimeBase)) + frame_interval_;
}

}  // namespace vantorix::platform::linux
