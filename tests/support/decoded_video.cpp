/*
 * Decodes a file's video with the FFmpeg libraries and hands each picture to a callback as RGBA.
 * Packets go from the demuxer to the decoder, drain() takes out the frames that are ready, and one
 * converter turns each into a picture with its own buffer. A failure ends the walk with an error
 * text, so the callback may already have seen pictures by then.
 */
#include "support/decoded_video.h"

#include "platform/linux/ffmpeg_handles.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace vantorix::test_support {

namespace {

using platform::linux::CodecContext;
using platform::linux::Frame;
using platform::linux::InputFormat;
using platform::linux::Packet;
using platform::linux::ScaleContext;

// A matrix without a case here, an unspecified one included, is read as BT.601.
int swscale_matrix(AVColorSpace space) {
  switch (space) {
    case AVCOL_SPC_BT709:
      return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
      return SWS_CS_BT2020;
    default:
      return SWS_CS_ITU601;
  }
}

// Either sign is enough: the declared range, or a "J" pixel format, which implies full range by
// itself.
bool is_full_range(const AVFrame& frame) {
  return frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P ||
         frame.format == AV_PIX_FMT_YUVJ422P || frame.format == AV_PIX_FMT_YUVJ444P;
}

// libswscale warns of the full-range "J" formats; the range is given to it apart.
AVPixelFormat without_range(AVPixelFormat format) {
  switch (format) {
    case AV_PIX_FMT_YUVJ420P:
      return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
      return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
      return AV_PIX_FMT_YUV444P;
    default:
      return format;
  }
}

class PictureConverter {
 public:
  DecodedPicture convert(const AVFrame& frame, std::int64_t index, AVRational time_base) {
    DecodedPicture picture{.index = index,
                           .seconds = frame.best_effort_timestamp == AV_NOPTS_VALUE
                                          ? 0.0
                                          : static_cast<double>(frame.best_effort_timestamp) * av_q2d(time_base),
                           .width = frame.width,
                           .height = frame.height,
                           .rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(frame.width) * frame.height * 4)};
    // The call reuses the old context or frees it and makes another, so ownership is released
    // first and the result taken back; keeping it in scaler_ meanwhile would risk freeing it
    // twice.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                       without_range(static_cast<AVPixelFormat>(frame.format)), frame.width,
                                       frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
    // Set for each picture, since the context is cached by size and format and not by matrix or
    // range. The output is full range, with neutral brightness, contrast and saturation.
    sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(swscale_matrix(frame.colorspace)),
                             is_full_range(frame) ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    std::uint8_t* target[1] = {picture.rgba.data()};
    // RGBA is one plane without padding: a width of 1920 gives rows of 7680 bytes, which matches
    // the buffer's size.
    const int target_stride[1] = {frame.width * 4};
    sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, target, target_stride);
    return picture;
  }

 private:
  ScaleContext scaler_;
};

}  // namespace

std::string visit_video_pictures(const std::filesystem::path& file,
                                 const std::function<void(const DecodedPicture&)>& visit) {
  AVFormatContext* raw = nullptr;
  // A failed open leaves nothing to free, so the handle takes the pointer only afterwards.
  if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return "cannot open " + file.string();
  InputFormat input(raw);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return "no stream information in " + file.string();
  const int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) return "no video in " + file.string();
  const AVStream& stream = *input->streams[video];
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  CodecContext decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0 ||
      avcodec_open2(decoder.get(), codec, nullptr) < 0) {
    return "cannot decode the video of " + file.string();
  }
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  PictureConverter converter;
  std::int64_t index = 0;
  // One packet may give no picture or several. The index lives outside, so numbering goes on from
  // call to call.
  const auto drain = [&]() {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      visit(converter.convert(*frame, index++, stream.time_base));
      av_frame_unref(frame.get());
    }
  };
  int read = 0;
  while ((read = av_read_frame(input.get(), packet.get())) >= 0) {
    // Draining after each packet makes room for the next, so a refused packet is not taken for a
    // full decoder.
    if (packet->stream_index == video && avcodec_send_packet(decoder.get(), packet.get()) < 0) {
      return "a damaged packet in " + file.string();
    }
    av_packet_unref(packet.get());
    drain();
  }
  // The null packet tells the decoder that the input has ended; without it the pictures it still
  // holds back would be lost.
  avcodec_send_packet(decoder.get(), nullptr);
  drain();
  return read == AVERROR_EOF ? std::string() : "cannot read " + file.string() + " to its end";
}

}  // namespace vantorix::test_support
