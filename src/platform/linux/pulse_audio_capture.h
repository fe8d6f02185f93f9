#pragma once

#include "common/result.h"
#include "platform/screen_capture.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace vantorix::platform::linux {

struct MainloopCloser {
  void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};
struct ContextCloser {
  void operator()(pa_context* context) const {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
};
struct StreamCloser {
  void operator()(pa_stream* stream) const {
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
  }
};

// Which audio a recording takes from PulseAudio.
struct AudioSource {
  // Where the server listens; empty: the default the client library finds (PULSE_SERVER, the
  // session's socket). The server is never started on demand.
  std::string server{};
  // A source name; none: the default microphone. "@DEFAULT_MONITOR@" is what the default
  // output plays, the system's sound.
  std::optional<std::string> device{};
  std::string thread_name{};
};

enum class AudioFailure { NoServer, NoSuchDevice, Refused };
struct AudioError {
  AudioFailure failure;
  std::string description;
};

// Samples as they arrive: interleaved float stereo at 48 kHz, and the instant the first of them
// was heard.
using AudioReceiver = std::function<void(std::span<const float> interleaved, MonotonicClock::time_point heard_at)>;

// One record stream from a PulseAudio server, 48 kHz float stereo (the server converts). Opened
// corked; start() runs the client's main loop on the capture's own thread, which hands every
// chunk to the receiver, and stop() (or the destructor) ends and joins it.
// Thread rule: one owner; the receiver is called on the capture's thread.
class PulseAudioCapture {
 public:
  // Connects and opens the stream, waiting at most a few seconds for the server.
  static common::Result<std::unique_ptr<PulseAudioCapture>, AudioError> open(const AudioSource& source,
                                                                          AudioReceiver receiver);
  PulseAudioCapture(const PulseAudioCapture&) = delete;
  PulseAudioCapture& operator=(const PulseAudioCapture&) = delete;
  ~PulseAudioCapture();

  void start();
  void stop();

  // Use open(); public for std::make_unique only.
  PulseAudioCapture(std::string thread_name, AudioReceiver receiver);

 private:
  static void on_readable(pa_stream* stream, std::size_t bytes, void* self);
  void read_available();

  std::string thread_name_;
  AudioReceiver receiver_;
  // Declared in the order they are made; destroyed stream first, main loop last.
  std::unique_ptr<pa_mainloop, MainloopCloser> loop_;
  std::unique_ptr<pa_context, ContextCloser> context_;
  std::unique_ptr<pa_stream, StreamCloser> stream_;
  std::jthread thread_;
};

}  // namespace vantorix::platform::linux
