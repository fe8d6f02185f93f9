#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

// Owners of the FFmpeg objects the capture uses. Each kind is wrapped once, here.
namespace vantorix::platform::linux {

// An output context: closes its file when it opened one itself (not with I/O of the caller's,
// which the caller frees), then frees the context.
struct OutputFormatCloser {
  void operator()(AVFormatContext* context) const {
    const bool owns_file =
        (context->oformat->flags & AVFMT_NOFILE) == 0 && (context->flags & AVFMT_FLAG_CUSTOM_IO) == 0;
    if (context->pb != nullptr && owns_file) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
using OutputFormat = std::unique_ptr<AVFormatContext, OutputFormatCloser>;

struct InputFormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputFormat = std::unique_ptr<AVFormatContext, InputFormatCloser>;

struct CodecContextCloser {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextCloser>;

struct FrameCloser {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameCloser>;

struct PacketCloser {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketCloser>;

struct ScaleContextCloser {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using ScaleContext = std::unique_ptr<SwsContext, ScaleContextCloser>;

struct ResampleContextCloser {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
using ResampleContext = std::unique_ptr<SwrContext, ResampleContextCloser>;

struct AudioFifoCloser {
  void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using AudioFifo = std::unique_ptr<AVAudioFifo, AudioFifoCloser>;

// An I/O context of the caller's own (avio_alloc_context) with the buffer it holds.
struct IoContextCloser {
  void operator()(AVIOContext* context) const {
    av_freep(&context->buffer);
    avio_context_free(&context);
  }
};
using IoContext = std::unique_ptr<AVIOContext, IoContextCloser>;

// Buffers handed out by a pool keep it alive until they are returned, as FFmpeg documents.
struct BufferPoolCloser {
  void operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }
};
using BufferPool = std::unique_ptr<AVBufferPool, BufferPoolCloser>;

// FFmpeg's own description of an AVERROR code, for log lines and the binding's descriptions.
inline std::string ffmpeg_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace vantorix::platform::linux
