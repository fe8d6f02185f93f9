#pragma once

#include "common/result.h"
#include "platform/linux/ffmpeg_handles.h"

#include <cstdint>

namespace vantorix::platform::linux {

// An audio stream decoded and encoded again as AAC (FFmpeg's own encoder) into a new stream of
// the output: resampled to planar float at the source's rate when AAC takes it (else 48 kHz),
// mono kept, anything else mixed to stereo.
// Confined to one thread at a time.
class AudioReencoder {
 public:
  // Takes the source's opened decoder; adds the AAC stream to `output`.
  static common::Result<AudioReencoder> open(CodecContext decoder, AVFormatContext& output);

  // One packet of the source, or null at the end: the decoder, the resampler and the encoder are
  // then drained.
  common::Result<void> take(const AVPacket* packet, AVFormatContext& output);

 private:
  AudioReencoder() = default;

  common::Result<void> queue_decoded(const AVFrame* frame);
  common::Result<void> encode_queued(AVFormatContext& output, bool is_last);

  CodecContext decoder_;
  CodecContext encoder_;
  ResampleContext resampler_;
  AudioFifo queue_;
  Frame decoded_;
  Packet packet_;
  AVStream* output_ = nullptr;     // owned by the output context
  std::int64_t next_sample_ = -1;  // the pts of the queue's first sample; -1 before any
};

}  // namespace vantorix::platform::linux
