#pragma once

#include "common/result.h"
#include "platform/linux/ffmpeg_handles.h"

namespace vantorix::platform::linux {

// An FFmpeg failure as the file error a conversion reports, with FFmpeg's own description.
common::AppError ffmpeg_failure(int code);

// Gives `frame` to the encoder (null drains it) and writes every packet it gives back into
// `stream` of `output`, timed in the stream's time base; `packet` is the caller's, reused.
common::Result<void> encode_into(AVCodecContext& encoder, AVStream& stream, AVFormatContext& output,
                                 const AVFrame* frame, AVPacket& packet);

}  // namespace vantorix::platform::linux
