/*
 * Encodes 4:2:0 pictures and interleaved float sound into one MP4, MOV or WebM file. Setup runs in
 * a fixed order: muxer context, video track, optional sound track, then the file and its header.
 * After that each picture goes straight to its encoder, while sound gathers until it fills a whole
 * encoder frame. Finishing encodes the leftover sound, drains both encoders and writes the
 * trailer, after which the object refuses more input. Both tracks share one packet and one muxer
 * context, so calls on the same object must not overlap.
 */
#include "platform/linux/ffmpeg_export_encoder.h"

#include "platform/linux/encoder_output.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/x264_settings.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <string>
#include <vector>

namespace vantorix::platform::linux {

namespace {

using common::AppError;
using common::Result;

// Constant quality for every picture, capped by the bitrate: the quality level's bitrate is what
// a busy 1080p screen needs, and a still one needs a fraction of it.
constexpr const char* kX264Quality = "21";
// The two quality numbers are not comparable: x264 counts from 0 to 51 and VP9 from 0 to 63, with
// lower meaning better in both.
constexpr const char* kVp9Quality = "33";
// VP9 at the speed a real-time export needs; rows are encoded in parallel.
constexpr const char* kVp9Deadline = "realtime";
// A higher number trades compression for speed.
constexpr const char* kVp9Speed = "8";

const char* muxer_name(ExportContainer container) {
  switch (container) {
    case ExportContainer::Mp4:
      return "mp4";
    case ExportContainer::Mov:
      return "mov";
    case ExportContainer::Webm:
      return "webm";
  }
  // Reached only by a value outside the enum; it falls back to MP4.
  return "mp4";
}

AppError failure(const char* what, int code) {
  return AppError::file(std::string(what) + ": " + ffmpeg_error_text(code));
}

// FFmpeg builds may leave out encoders, so a failed look-up by name is an ordinary outcome that
// gets its own message instead of an FFmpeg error code.
AppError missing(const char* what) {
  return AppError::file(std::string("This computer's FFmpeg has no ") + what + ".");
}

// Opens the encoder and adds its track to the file; the stream belongs to the output context.
Result<AVStream*> open_track(AVFormatContext& output, AVCodecContext& encoder, const AVCodec& codec) {
  // Must be set before the encoder opens: MP4 and MOV keep the codec headers once in the file's
  // header, and the encoder decides while opening whether to put them in its extradata or in the
  // stream.
  if ((output.oformat->flags & AVFMT_GLOBALHEADER) != 0) encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(&encoder, &codec, nullptr); opened < 0) {
    return failure("An encoder of the export could not be set up", opened);
  }
  AVStream* stream = avformat_new_stream(&output, nullptr);
  if (stream == nullptr) return AppError::message("Out of memory.");
  // This is a request to the muxer, which may choose another time base when the header is written.
  stream->time_base = encoder.time_base;
  // Copied after opening, because the extradata and the final parameters exist only once the
  // encoder is open.
  if (const int copied = avcodec_parameters_from_context(stream->codecpar, &encoder); copied < 0) {
    return failure("A track of the export could not be set up", copied);
  }
  return stream;
}

// The muxer context is declared before the codecs, so it is destroyed after them, and the borrowed
// stream pointers stay valid for as long as the codecs live. A null audio codec means that the
// export has no sound track. Both pts counters run in their encoder's time base: pictures for
// video, samples per channel for sound.
class FfmpegExportEncoder final : public ExportEncoder {
 public:
  static Result<std::unique_ptr<ExportEncoder>> open(const ExportEncoderSettings& settings,
                                                     const std::filesystem::path& file);

  Result<void> add_frame(std::span<const std::uint8_t> rgba, bool is_key_frame) override;
  Result<void> add_audio(std::span<const float> interleaved) override;
  Result<void> finish() override;

 private:
  FfmpegExportEncoder() = default;
  Result<void> open_video(const ExportEncoderSettings& settings);
  Result<void> open_audio(const ExportEncoderSettings& settings);
  Result<void> encode_held_audio(bool is_last);

  ExportEncoderSettings settings_;
  OutputFormat output_;
  CodecContext video_;
  AVStream* video_stream_ = nullptr;  // owned by the output context
  CodecContext audio_;
  AVStream* audio_stream_ = nullptr;  // owned by the output context
  Frame picture_;
  Packet packet_;
  // Interleaved stereo samples given but not yet encoded (encoders take whole frames of samples).
  std::vector<float> held_audio_;
  std::int64_t next_video_pts_ = 0;
  std::int64_t next_audio_pts_ = 0;
  bool is_finished_ = false;
};

// Builds the encoder step by step; any failure returns early and the unique_ptr frees what was
// made so far. The file itself is opened after both encoders, so a missing encoder or a refused
// setting neither creates nor truncates anything at the path.
Result<std::unique_ptr<ExportEncoder>> FfmpegExportEncoder::open(const ExportEncoderSettings& settings,
                                                                 const std::filesystem::path& file) {
  // 4:2:0 stores one colour sample for each 2x2 block, so both sides must be even for the
  // half-size planes to come out exact. A rate of zero would give an invalid time base.
  if (settings.width < 2 || settings.height < 2 || settings.width % 2 != 0 || settings.height % 2 != 0 ||
      settings.frames_per_second == 0 || settings.frames_per_second > 240) {
    return AppError::message("The export's picture size or frame rate cannot be encoded.");
  }
  std::unique_ptr<FfmpegExportEncoder> encoder(new FfmpegExportEncoder());
  encoder->settings_ = settings;
  AVFormatContext* output = nullptr;
  if (const int made = avformat_alloc_output_context2(&output, nullptr, muxer_name(settings.container), file.c_str());
      made < 0) {
    return failure("The export file could not be set up", made);
  }
  // Ownership moves here, before the next step that can fail; the raw pointer stays usable below.
  encoder->output_.reset(output);
  if (auto video = encoder->open_video(settings); !video) return video.error();
  if (settings.audio_bitrate > 0) {
    if (auto audio = encoder->open_audio(settings); !audio) return audio.error();
  }
  if (const int opened = avio_open(&output->pb, file.c_str(), AVIO_FLAG_WRITE); opened < 0) {
    return failure("The export file could not be created", opened);
  }
  AVDictionary* options = nullptr;
  // Faststart makes the muxer move the index to the front while it writes the trailer, which takes
  // a second pass over the data.
  if (settings.container != ExportContainer::Webm) av_dict_set(&options, "movflags", "+faststart", 0);
  // Both tracks must exist by now, since the header describes them. The muxer takes the options it
  // knows out of the dictionary, and the rest is freed on success and failure alike.
  const int header = avformat_write_header(output, &options);
  av_dict_free(&options);
  if (header < 0) return failure("The export file could not be started", header);
  encoder->packet_.reset(av_packet_alloc());
  if (!encoder->packet_) return AppError::message("Out of memory.");
  return std::unique_ptr<ExportEncoder>(std::move(encoder));
}

// Sets every encoder option before open_track, which opens the codec and fixes them. The one
// picture allocated at the end is reused for all frames.
Result<void> FfmpegExportEncoder::open_video(const ExportEncoderSettings& settings) {
  const bool is_webm = settings.container == ExportContainer::Webm;
  const AVCodec* codec = avcodec_find_encoder_by_name(is_webm ? "libvpx-vp9" : kX264EncoderName);
  if (codec == nullptr) return missing(is_webm ? "VP9 encoder" : "H.264 encoder");
  video_.reset(avcodec_alloc_context3(codec));
  if (!video_) return AppError::message("Out of memory.");
  const int fps = static_cast<int>(settings.frames_per_second);
  video_->width = static_cast<int>(settings.width);
  video_->height = static_cast<int>(settings.height);
  video_->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one picture, so pts 90 at 30 frames per second lies at 3 seconds.
  video_->time_base = AVRational{1, fps};
  video_->framerate = AVRational{fps, 1};
  // A key frame comes at least every two seconds, for example every 60 pictures at 30 frames per
  // second; callers can ask for more through add_frame.
  video_->gop_size = fps * 2;
  video_->color_range = AVCOL_RANGE_MPEG;
  video_->colorspace = AVCOL_SPC_BT709;
  video_->color_primaries = AVCOL_PRI_BT709;
  video_->color_trc = AVCOL_TRC_BT709;
  video_->thread_count = kX264Threads;
  const auto cap = static_cast<std::int64_t>(settings.video_bitrate);
  if (is_webm) {
    // Constrained quality: the quality below, never above the bitrate.
    video_->bit_rate = cap;
    av_opt_set(video_->priv_data, "crf", kVp9Quality, 0);
    av_opt_set(video_->priv_data, "deadline", kVp9Deadline, 0);
    av_opt_set(video_->priv_data, "cpu-used", kVp9Speed, 0);
    av_opt_set(video_->priv_data, "row-mt", "1", 0);
    av_opt_set(video_->priv_data, "tile-columns", "2", 0);
  } else {
    video_->rc_max_rate = cap;
    // x264 applies the maximum rate only together with a buffer size. Two seconds' worth of the
    // cap is allowed, so 8,000,000 bits per second gives 16,000,000. The product is computed in 64
    // bits and clamped because the field is an int.
    video_->rc_buffer_size = static_cast<int>(std::min<std::int64_t>(cap * 2, INT32_MAX));
    av_opt_set(video_->priv_data, "preset", kX264Preset, 0);
    av_opt_set(video_->priv_data, "crf", kX264Quality, 0);
  }
  auto stream = open_track(*output_, *video_, *codec);
  if (!stream) return stream.error();
  video_stream_ = *stream;
  video_stream_->avg_frame_rate = video_->framerate;
  picture_.reset(av_frame_alloc());
  if (!picture_) return AppError::message("Out of memory.");
  picture_->format = AV_PIX_FMT_YUV420P;
  picture_->width = video_->width;
  picture_->height = video_->height;
  picture_->color_range = AVCOL_RANGE_MPEG;
  picture_->colorspace = AVCOL_SPC_BT709;
  if (const int allocated = av_frame_get_buffer(picture_.get(), 0); allocated < 0) {
    return failure("The video encoder could not be set up", allocated);
  }
  return {};
}

Result<void> FfmpegExportEncoder::open_audio(const ExportEncoderSettings& settings) {
  const bool is_webm = settings.container == ExportContainer::Webm;
  const AVCodec* codec = avcodec_find_encoder_by_name(is_webm ? "libopus" : "aac");
  if (codec == nullptr) return missing(is_webm ? "Opus encoder" : "AAC encoder");
  audio_.reset(avcodec_alloc_context3(codec));
  if (!audio_) return AppError::message("Out of memory.");
  // The two encoders want different layouts: interleaved floats for Opus, one plane per channel
  // for AAC. encode_held_audio branches on this value when it fills a frame.
  audio_->sample_fmt = is_webm ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_FLTP;
  audio_->sample_rate = kExportAudioRate;
  audio_->bit_rate = settings.audio_bitrate;
  audio_->time_base = AVRational{1, kExportAudioRate};
  av_channel_layout_default(&audio_->ch_layout, kExportAudioChannels);
  auto stream = open_track(*output_, *audio_, *codec);
  if (!stream) return stream.error();
  audio_stream_ = *stream;
  return {};
}

// Takes one tightly packed picture: the full-size Y plane, then the two half-width, half-height
// colour planes. Time is not passed in; each call advances the video by exactly one frame.
Result<void> FfmpegExportEncoder::add_frame(std::span<const std::uint8_t> yuv420, bool is_key_frame) {
  if (is_finished_) return AppError::message("The export file is already complete.");
  const std::size_t width = settings_.width;
  const std::size_t height = settings_.height;
  // One and a half bytes per pixel: 1920x1080 must be exactly 3,110,400 bytes. This check is what
  // keeps the row copies below inside the span.
  if (yuv420.size() != width * height * 3 / 2) return AppError::message("A frame of the export has the wrong size.");
  // The encoder may still hold a reference to the previous picture's buffer; this gives the frame
  // a buffer of its own before it is overwritten.
  if (const int writable = av_frame_make_writable(picture_.get()); writable < 0) {
    return failure("A frame could not be encoded", writable);
  }
  const std::uint8_t* plane = yuv420.data();
  for (int index = 0; index < 3; ++index) {
    const std::size_t plane_width = index == 0 ? width : width / 2;
    const std::size_t plane_height = index == 0 ? height : height / 2;
    for (std::size_t row = 0; row < plane_height; ++row) {
      // Copied row by row because FFmpeg may pad its rows, so linesize can be larger than the
      // plane's width.
      std::copy_n(plane + row * plane_width, plane_width, picture_->data[index] + row * picture_->linesize[index]);
    }
    plane += plane_width * plane_height;
  }
  picture_->pts = next_video_pts_++;
  // Set on every call because the frame is reused; otherwise one forced key frame would force all
  // those after it.
  picture_->pict_type = is_key_frame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  return encode_into(*video_, *video_stream_, *output_, picture_.get(), *packet_);
}

Result<void> FfmpegExportEncoder::add_audio(std::span<const float> interleaved) {
  if (is_finished_) return AppError::message("The export file is already complete.");
  // Without a sound track, samples are dropped and the call succeeds, so callers need no special
  // case.
  if (!audio_) return {};
  held_audio_.insert(held_audio_.end(), interleaved.begin(), interleaved.end());
  return encode_held_audio(false);
}

// Cuts the held samples into encoder frames and keeps the remainder for the next call. With frames
// of 1024 and 2500 samples held, two frames go out and 452 samples stay. On the last call those
// 452 become a short frame, or a full one with 572 samples of silence.
Result<void> FfmpegExportEncoder::encode_held_audio(bool is_last) {
  // An encoder that accepts any length reports 0 here; 1024 is then used as the step.
  const int frame_size = audio_->frame_size > 0 ? audio_->frame_size : 1024;
  const bool takes_small_last = (audio_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
  std::size_t at = 0;
  const std::size_t held_samples = held_audio_.size() / kExportAudioChannels;
  while (held_samples - at >= static_cast<std::size_t>(frame_size) || (is_last && held_samples > at)) {
    const std::size_t available = std::min<std::size_t>(frame_size, held_samples - at);
    // The last frame is padded with silence where the encoder wants whole frames.
    const int samples = takes_small_last ? static_cast<int>(available) : frame_size;
    // A new frame each time, since the encoder may keep a reference to the one before.
    Frame sound(av_frame_alloc());
    if (!sound) return AppError::message("Out of memory.");
    sound->format = audio_->sample_fmt;
    sound->sample_rate = kExportAudioRate;
    sound->nb_samples = samples;
    av_channel_layout_copy(&sound->ch_layout, &audio_->ch_layout);
    if (const int allocated = av_frame_get_buffer(sound.get(), 0); allocated < 0) {
      return failure("The sound could not be encoded", allocated);
    }
    const float* source = held_audio_.data() + at * kExportAudioChannels;
    if (audio_->sample_fmt == AV_SAMPLE_FMT_FLT) {
      auto* target = reinterpret_cast<float*>(sound->data[0]);
      std::fill(target, target + std::size_t(samples) * kExportAudioChannels, 0.0F);
      std::copy(source, source + available * kExportAudioChannels, target);
    } else {
      for (int channel = 0; channel < kExportAudioChannels; ++channel) {
        auto* plane = reinterpret_cast<float*>(sound->data[channel]);
        std::fill(plane, plane + samples, 0.0F);
        for (std::size_t sample = 0; sample < available; ++sample) {
          plane[sample] = source[sample * kExportAudioChannels + channel];
        }
      }
    }
    sound->pts = next_audio_pts_;
    // Counts the padding as well, so the pts matches what the encoder was given, whereas the read
    // position below advances by real samples only.
    next_audio_pts_ += samples;
    at += available;
    if (auto encoded = encode_into(*audio_, *audio_stream_, *output_, sound.get(), *packet_); !encoded) return encoded;
  }
  // Removed once after the loop, so the remaining samples are moved to the front a single time.
  held_audio_.erase(held_audio_.begin(), held_audio_.begin() + static_cast<std::ptrdiff_t>(at * kExportAudioChannels));
  return {};
}

Result<void> FfmpegExportEncoder::finish() {
  if (is_finished_) return AppError::message("The export file is already complete.");
  // Set before any work, so a finish that fails cannot be repeated and no more input is taken.
  is_finished_ = true;
  if (next_video_pts_ == 0) return AppError::message("The export has no frames.");
  if (audio_) {
    if (auto held = encode_held_audio(true); !held) return held;
    // A null frame tells the encoder that its input has ended, and it hands over the packets it
    // still holds. Both drains must come before the trailer, which closes the list of packets.
    if (auto drained = encode_into(*audio_, *audio_stream_, *output_, nullptr, *packet_); !drained) return drained;
  }
  if (auto drained = encode_into(*video_, *video_stream_, *output_, nullptr, *packet_); !drained) return drained;
  if (const int written = av_write_trailer(output_.get()); written < 0) {
    return failure("The export file could not be completed", written);
  }
  // Closed here rather than left to the destructor, so that an error in the last writes reaches
  // the caller. The pointer becomes null, which keeps the context's deleter from closing the file
  // again.
  if (const int closed = avio_closep(&output_->pb); closed < 0) {
    return failure("The export file could not be completed", closed);
  }
  return {};
}

}  // namespace

Result<std::unique_ptr<ExportEncoder>> FfmpegExportEncoders::open(const ExportEncoderSettings& settings,
                                                                  const std::filesystem::path& file) {
  return FfmpegExportEncoder::open(settings, file);
}

}  // namespace vantorix::platform::linux
