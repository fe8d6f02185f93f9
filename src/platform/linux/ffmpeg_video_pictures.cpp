/*
 * Gives the picture visible at a requested time of a recording as an 8-bit 4:2:0 BT.709 view. The
 * reader decodes one picture ahead, because a picture stays visible until the next one's time is
 * reached. Requests that move forward a little decode onward, while steps back or far ahead seek
 * first. The chosen picture is then converted and shrunk if needed. Views borrow the reader's
 * frames, so each is valid only until the next request.
 */
#include "platform/linux/ffmpeg_video_pictures.h"

#include "platform/linux/encoder_output.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/stream_decoder.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <string>

namespace vantorix::platform::linux {
namespace {

using common::AppError;
using common::Result;

constexpr std::string_view kNoVideo = "The recording holds no video that can be decoded.";
// Decoding runs beside the export's encoder, which takes most of the processors.
constexpr int kDecoderThreads = 4;
// A time this far past the picture shown is reached by seeking rather than decoding on (a cut).
constexpr std::chrono::microseconds kSeekAhead{2'000'000};

// Picks the YUV matrix for swscale. An unstated or unlisted colour space is decided by height: 720
// rows count as BT.709, 576 as BT.601.
int swscale_matrix(AVColorSpace space, int height) {
  switch (space) {
    case AVCOL_SPC_BT709:
      return SWS_CS_ITU709;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
      return SWS_CS_ITU601;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
      return SWS_CS_BT2020;
    default:
      // Unstated, as players read it: high definition is BT.709.
      return height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
  }
}

// Whether a decoded picture is already what a view holds: 4:2:0 8-bit, limited range, BT.709.
bool is_view_ready(const AVFrame& frame) {
  // An unstated range counts as limited, since only an explicit full range is excluded. Pictures
  // that pass are shown from the decoder's own buffer without a copy.
  return frame.format == AV_PIX_FMT_YUV420P && frame.color_range != AVCOL_RANGE_JPEG &&
         swscale_matrix(frame.colorspace, frame.height) == SWS_CS_ITU709;
}

// Holds two decoded pictures: the one on show and the one after it, each valid only while its flag
// is set. The converted and shrunk frames are buffers reused between requests.
class FfmpegVideoPictureReader final : public VideoPictureReader {
 public:
  static Result<std::unique_ptr<VideoPictureReader>> open(const std::filesystem::path& file);

  // The decoder's size, not that of a shrunk view.
  std::uint32_t width() const override { return static_cast<std::uint32_t>(decoder_->width); }
  std::uint32_t height() const override { return static_cast<std::uint32_t>(decoder_->height); }
  Result<Yuv420View> picture_at(std::chrono::microseconds time, PictureSize shrink_to) override;

 private:
  FfmpegVideoPictureReader() = default;
  std::int64_t microseconds_of(const AVFrame& frame) const;
  Result<void> seek(std::int64_t target_us);
  // Decodes the next picture into `next_`; false at the end of the stream.
  Result<bool> decode_next();
  Result<Yuv420View> view_of(const AVFrame& frame, PictureSize shrink_to);
  Result<const AVFrame*> shrunk(const AVFrame& picture, PictureSize size);

  InputFormat input_;
  CodecContext decoder_;
  AVStream* stream_ = nullptr;  // owned by input_
  Packet packet_{av_packet_alloc()};
  Frame shown_{av_frame_alloc()};
  Frame next_{av_frame_alloc()};
  bool has_shown_ = false;
  bool has_next_ = false;
  bool is_drained_ = false;
  ScaleContext converter_;
  Frame converted_{av_frame_alloc()};
  ScaleContext shrinker_;
  Frame shrunk_{av_frame_alloc()};
};

Result<std::unique_ptr<VideoPictureReader>> FfmpegVideoPictureReader::open(const std::filesystem::path& file) {
  std::unique_ptr<FfmpegVideoPictureReader> reader(new FfmpegVideoPictureReader());
  AVFormatContext* opened = nullptr;
  if (const int code = avformat_open_input(&opened, file.c_str(), nullptr, nullptr); code < 0) {
    return AppError::file(file.string() + ": " + ffmpeg_error_text(code));
  }
  reader->input_.reset(opened);
  if (const int code = avformat_find_stream_info(opened, nullptr); code < 0) return ffmpeg_failure(code);
  const int index = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return AppError::message(std::string(kNoVideo));
  reader->stream_ = opened->streams[index];
  // Packets of the other streams are dropped by the demuxer, so sound is not handed over just to
  // be thrown away.
  for (unsigned other = 0; other < opened->nb_streams; ++other) {
    if (static_cast<int>(other) != index) opened->streams[other]->discard = AVDISCARD_ALL;
  }
  auto decoder = open_stream_decoder(*reader->stream_, kDecoderThreads);
  if (!decoder) return decoder.error();
  reader->decoder_ = std::move(*decoder);
  if (reader->decoder_->width <= 0 || reader->decoder_->height <= 0) return AppError::message(std::string(kNoVideo));
  // The frames and the packet are allocated by the member initialisers, which cannot report
  // failure, so they are checked here.
  if (!reader->packet_ || !reader->shown_ || !reader->next_ || !reader->converted_ || !reader->shrunk_) {
    return AppError::message("Out of memory.");
  }
  return std::unique_ptr<VideoPictureReader>(std::move(reader));
}

// Prefers FFmpeg's estimate, which can fill in a missing or broken time stamp. With a time base of
// 1/90000, 180000 becomes 2,000,000 microseconds. A picture without any stamp counts as time 0.
std::int64_t FfmpegVideoPictureReader::microseconds_of(const AVFrame& frame) const {
  const std::int64_t pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
  if (pts == AV_NOPTS_VALUE) return 0;
  return av_rescale_q(pts, stream_->time_base, AVRational{1, 1'000'000});
}

// Lands on a key frame at or before the target, since decoding can start only there; picture_at
// then decodes forward to the exact picture.
Result<void> FfmpegVideoPictureReader::seek(std::int64_t target_us) {
  const std::int64_t at = av_rescale_q(target_us, AVRational{1, 1'000'000}, stream_->time_base);
  if (const int code = av_seek_frame(input_.get(), stream_->index, at, AVSEEK_FLAG_BACKWARD); code < 0) {
    return ffmpeg_failure(code);
  }
  // The decoder still holds pictures from the old position. Flushing drops them and also lets a
  // drained decoder take packets again, which is why the drained flag is cleared with the others.
  avcodec_flush_buffers(decoder_.get());
  has_shown_ = false;
  has_next_ = false;
  is_drained_ = false;
  return {};
}

// Asks the decoder for a picture first and reads a packet only when it wants more input, because
// one packet may yield no picture or several.
Result<bool> FfmpegVideoPictureReader::decode_next() {
  for (;;) {
    const int received = avcodec_receive_frame(decoder_.get(), next_.get());
    if (received == 0) return true;
    if (received == AVERROR_EOF) return false;
    if (received != AVERROR(EAGAIN)) return ffmpeg_failure(received);
    if (is_drained_) return false;
    const int read = av_read_frame(input_.get(), packet_.get());
    if (read == AVERROR_EOF) {
      is_drained_ = true;
      // A null packet starts draining: pictures held back for reordering come out through the
      // receive call above until it reports the end.
      if (const int sent = avcodec_send_packet(decoder_.get(), nullptr); sent < 0 && sent != AVERROR_EOF) {
        return ffmpeg_failure(sent);
      }
      continue;
    }
    if (read < 0) return ffmpeg_failure(read);
    if (packet_->stream_index == stream_->index) {
      const int sent = avcodec_send_packet(decoder_.get(), packet_.get());
      // A damaged packet (a recording cut short) is skipped; the pictures around it still show.
      if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
        av_packet_unref(packet_.get());
        return ffmpeg_failure(sent);
      }
    }
    // Releases the packet whether or not it was used; the next read would otherwise overwrite the
    // reference and leak its data.
    av_packet_unref(packet_.get());
  }
}

// Shows the last picture whose time is not after the target. With pictures at 0, 33,333 and 66,667
// microseconds, a request for 50,000 shows the second and keeps the third decoded, so a request
// for 60,000 decodes nothing.
Result<Yuv420View> FfmpegVideoPictureReader::picture_at(std::chrono::microseconds time, PictureSize shrink_to) {
  const std::int64_t target = time.count();
  // The decoder only moves forward, so an earlier time always needs a seek.
  if (has_shown_ && (target < microseconds_of(*shown_) || target > microseconds_of(*shown_) + kSeekAhead.count())) {
    if (auto sought = seek(target); !sought) return sought.error();
  }
  for (;;) {
    if (!has_next_) {
      auto decoded = decode_next();
      if (!decoded) return decoded.error();
      has_next_ = *decoded;
      // At the end of the stream the last picture stays on show for all later times.
      if (!has_next_) break;
    }
    // The first picture is accepted even if it lies after the target, so a recording that starts
    // late still has something to show.
    if (has_shown_ && microseconds_of(*next_) > target) break;
    // Swaps only the pointers; the old picture's frame becomes the target of the next decode.
    std::swap(shown_, next_);
    has_shown_ = true;
    has_next_ = false;
  }
  if (!has_shown_) return AppError::message(std::string(kNoVideo));
  return view_of(*shown_, shrink_to);
}

Result<const AVFrame*> FfmpegVideoPictureReader::shrunk(const AVFrame& picture, PictureSize size) {
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  // The cached call returns the same context if the sizes match, or else frees it and makes
  // another. The owner must therefore release it first, or it would be freed twice.
  shrinker_.reset(sws_getCachedContext(shrinker_.release(), picture.width, picture.height, AV_PIX_FMT_YUV420P, width,
                                       height, AV_PIX_FMT_YUV420P, SWS_AREA, nullptr, nullptr, nullptr));
  if (!shrinker_) return AppError::message("The recording's pictures cannot be converted for the export.");
  if (shrunk_->width != width || shrunk_->height != height) {
    // Drops the old buffer before a new one is attached. This also resets the frame's fields, so
    // format and size are set afterwards.
    av_frame_unref(shrunk_.get());
    shrunk_->format = AV_PIX_FMT_YUV420P;
    shrunk_->width = width;
    shrunk_->height = height;
    if (const int code = av_frame_get_buffer(shrunk_.get(), 0); code < 0) return ffmpeg_failure(code);
  }
  sws_scale(shrinker_.get(), picture.data, picture.linesize, 0, picture.height, shrunk_->data, shrunk_->linesize);
  return shrunk_.get();
}

// Converts before shrinking, because the shrinker accepts only 4:2:0 8-bit input.
Result<Yuv420View> FfmpegVideoPictureReader::view_of(const AVFrame& frame, PictureSize shrink_to) {
  const AVFrame* picture = &frame;
  if (!is_view_ready(frame)) {
    converter_.reset(sws_getCachedContext(converter_.release(), frame.width, frame.height,
                                          static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                          AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!converter_) return AppError::message("The recording's pictures cannot be converted for the export.");
    // Set for every picture, since the cached context is matched by size and format and not by
    // these colour details. The output is limited-range BT.709; 1 << 16 is 1.0 in fixed point,
    // leaving contrast and saturation unchanged.
    sws_setColorspaceDetails(converter_.get(), sws_getCoefficients(swscale_matrix(frame.colorspace, frame.height)),
                             frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0, sws_getCoefficients(SWS_CS_ITU709), 0, 0,
                             1 << 16, 1 << 16);
    if (converted_->width != frame.width || converted_->height != frame.height) {
      av_frame_unref(converted_.get());
      converted_->format = AV_PIX_FMT_YUV420P;
      converted_->width = frame.width;
      converted_->height = frame.height;
      if (const int code = av_frame_get_buffer(converted_.get(), 0); code < 0) return ffmpeg_failure(code);
    }
    sws_scale(converter_.get(), frame.data, frame.linesize, 0, frame.height, converted_->data, converted_->linesize);
    picture = converted_.get();
  }
  // A zero in either side means no shrinking. Each side is limited separately and never enlarged:
  // 1920x1080 with a request for 1280x2000 gives 1280x1080, so keeping the proportions is up to
  // the caller.
  if (shrink_to.width > 0 && shrink_to.height > 0 &&
      (shrink_to.width < static_cast<std::uint32_t>(picture->width) ||
       shrink_to.height < static_cast<std::uint32_t>(picture->height))) {
    auto smaller = shrunk(*picture, {std::min(shrink_to.width, static_cast<std::uint32_t>(picture->width)),
                                     std::min(shrink_to.height, static_cast<std::uint32_t>(picture->height))});
    if (!smaller) return smaller.error();
    picture = *smaller;
  }
  Yuv420View view;
  view.width = static_cast<std::uint32_t>(picture->width);
  view.height = static_cast<std::uint32_t>(picture->height);
  // Only pointers and row strides are handed out; no pixels are copied.
  for (std::size_t plane = 0; plane < 3; ++plane) {
    view.planes[plane] = picture->data[plane];
    view.strides[plane] = static_cast<std::size_t>(picture->linesize[plane]);
  }
  return view;
}

}  // namespace

Result<std::unique_ptr<VideoPictureReader>> FfmpegVideoPictures::open(const std::filesystem::path& file) {
  return FfmpegVideoPictureReader::open(file);
}

}  // namespace vantorix::platform::linux
