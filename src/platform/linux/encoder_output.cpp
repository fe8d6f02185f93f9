/*
 * Passes a frame through an FFmpeg encoder and on into the output file, with FFmpeg's codes turned
 * into app errors.
 */
#include "platform/linux/encoder_output.h"

namespace vantorix::platform::linux {

common::AppError ffmpeg_failure(int code) { return common::AppError::file(ffmpeg_error_text(code)); }

common::Result<void> encode_into(AVCodecContext& encoder, AVStream& stream, AVFormatContext& output,
                                 const AVFrame* frame, AVPacket& packet) {
  // An encoder that is already drained answers AVERROR_EOF, which is no failure here.
  if (const int sent = avcodec_send_frame(&encoder, frame); sent < 0 && sent != AVERROR_EOF)
    return ffmpeg_failure(sent);
  for (;;) {
    const int received = avcodec_receive_packet(&encoder, &packet);
    // It wants another frame or is drained: both end the call normally.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
    if (received < 0) return ffmpeg_failure(received);
    av_packet_rescale_ts(&packet, encoder.time_base, stream.time_base);
    packet.stream_index = stream.index;
    // The muxer takes over the packet's data and leaves it blank for reuse.
    if (const int written = av_interleaved_write_frame(&output, &packet); written < 0) return ffmpeg_failure(written);
  }
}

}  // namespace vantorix::platform::linux
