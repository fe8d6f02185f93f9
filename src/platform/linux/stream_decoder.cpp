/*
 * Builds an FFmpeg decoder from a stream's codec parameters, handing back the library's error from
 * whichever step fails first.
 */
#include "platform/linux/stream_decoder.h"

#include "platform/linux/encoder_output.h"

namespace vantorix::platform::linux {

common::Result<CodecContext> open_stream_decoder(const AVStream& stream, int threads) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) return ffmpeg_failure(AVERROR_DECODER_NOT_FOUND);
  CodecContext decoder(avcodec_alloc_context3(codec));
  if (!decoder) return ffmpeg_failure(AVERROR(ENOMEM));
  if (const int copied = avcodec_parameters_to_context(decoder.get(), stream.codecpar); copied < 0) {
    return ffmpeg_failure(copied);
  }
  // Packet timestamps count in the stream's time base, which the copied parameters do not carry.
  decoder->pkt_timebase = stream.time_base;
  // Threading must be set before avcodec_open2, which sets up the decoder with these values.
  decoder->thread_count = threads;
  decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (const int opened = avcodec_open2(decoder.get(), codec, nullptr); opened < 0) return ffmpeg_failure(opened);
  return decoder;
}

}  // namespace vantorix::platform::linux
