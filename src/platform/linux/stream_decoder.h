#pragma once

#include "common/result.h"
#include "platform/linux/ffmpeg_handles.h"

namespace vantorix::platform::linux {

// A decoder opened for a stream, by frames and slices on `threads` threads (0: as many as
// the decoder likes). Fails with the library's description.
common::Result<CodecContext> open_stream_decoder(const AVStream& stream, int threads);

}  // namespace vantorix::platform::linux
