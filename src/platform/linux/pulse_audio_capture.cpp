/*
 * Records float samples from a PulseAudio server and passes them on with the time they were heard.
 * open() runs the client's main loop on the calling thread until the connection and then the
 * stream are ready, leaving the stream corked. start() uncorks it and gives the loop to a thread
 * of its own, where on_readable() and read_available() empty the stream into the receiver. The
 * loop is thus driven by one thread at a time: the caller's before start(), the capture's until
 * stop() has joined it.
 */
#include "platform/linux/pulse_audio_capture.h"

#include "platform/linux/mp4_writer.h"
#include "platform/linux/pulse_client.h"
#include "platform/thread_name.h"

#include <pulse/error.h>

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

namespace vantorix::platform::linux {

namespace {

using common::Result;

// The server hands over audio in pieces of about this length.
constexpr std::uint32_t kFragmentMs = 20;

// Each call sets a new deadline. open() waits once for the connection and once for the stream, so
// with a 3-second timeout it can take about 6 seconds.
template <class Predicate>
bool iterate_until(pa_mainloop* loop, Predicate is_settled) {
  return iterate_pulse_until(loop, std::chrono::steady_clock::now() + kPulseConnectTimeout, is_settled);
}

AudioError error_of(AudioFailure failure, const char* what, int code) {
  return {failure, std::string(what) + " (" + pa_strerror(code) + ")"};
}

}  // namespace

PulseAudioCapture::PulseAudioCapture(std::string thread_name, AudioReceiver receiver)
    : thread_name_(std::move(thread_name)), receiver_(std::move(receiver)) {}

PulseAudioCapture::~PulseAudioCapture() { stop(); }

Result<std::unique_ptr<PulseAudioCapture>, AudioError> PulseAudioCapture::open(const AudioSource& source,
                                                                               AudioReceiver receiver) {
  // On the heap from the start: the read callback keeps this address, and an early return releases
  // whatever was made so far.
  auto capture = std::make_unique<PulseAudioCapture>(source.thread_name, std::move(receiver));
  capture->loop_.reset(pa_mainloop_new());
  if (!capture->loop_) return AudioError{AudioFailure::Refused, "out of memory for the audio client"};
  capture->context_.reset(pa_context_new(pa_mainloop_get_api(capture->loop_.get()), "Vantorix"));
  pa_context* context = capture->context_.get();
  if (context == nullptr) return AudioError{AudioFailure::Refused, "out of memory for the audio client"};

  if (!connect_pulse_context(capture->loop_.get(), context, source.server,
                             std::chrono::steady_clock::now() + kPulseConnectTimeout)) {
    // The library's reason (a refused or missing socket) helps no one who reads the sentence.
    return AudioError{AudioFailure::NoServer, "no sound server answers (PulseAudio or PipeWire)"};
  }

  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(kAudioSampleRate),
                            static_cast<std::uint8_t>(kAudioChannels)};
  capture->stream_.reset(pa_stream_new(context, "Recording", &spec, nullptr));
  pa_stream* stream = capture->stream_.get();
  if (stream == nullptr)
    return error_of(AudioFailure::Refused, "the audio stream cannot be made", pa_context_errno(context));
  pa_stream_set_read_callback(stream, &PulseAudioCapture::on_readable, capture.get());
  // 20 ms at 48 kHz are 960 frames; with two channels of 4-byte floats that makes 7680 bytes.
  const std::uint32_t fragment = pa_usec_to_bytes(kFragmentMs * 1000, &spec);
  // The value -1 leaves a field to the server. Only the last one, the fragment size, is set here.
  const pa_buffer_attr buffering{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                 static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), fragment};
  // Corked, so that no sound flows before start(). The two timing flags keep latency figures
  // current and interpolated, which pa_stream_get_latency() relies on in read_available().
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                                    PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
  const char* device = source.device ? source.device->c_str() : nullptr;
  if (pa_stream_connect_record(stream, device, &buffering, flags) < 0) {
    return error_of(AudioFailure::Refused, "the audio stream cannot be opened", pa_context_errno(context));
  }
  const bool is_open = iterate_until(capture->loop_.get(), [&] {
    const auto state = pa_stream_get_state(stream);
    // A failed or terminated stream also ends the wait, so a refusal is reported without sitting
    // out the timeout.
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
  });
  if (!is_open || pa_stream_get_state(stream) != PA_STREAM_READY) {
    // Both a timeout and a refusal arrive here. The context's error tells a source that does not
    // exist from the other causes.
    const int code = pa_context_errno(context);
    const std::string what = source.device ? "no audio source \"" + *source.device + "\"" : "no default microphone";
    return error_of(code == PA_ERR_NOENTITY ? AudioFailure::NoSuchDevice : AudioFailure::Refused, what.c_str(), code);
  }
  return capture;
}

void PulseAudioCapture::start() {
  if (thread_.joinable()) return;
  // Done before the thread exists, while no one else uses the main loop. Only the handle is
  // released; the request itself goes on and is carried out once the loop runs.
  pa_operation* uncork = pa_stream_cork(stream_.get(), 0, nullptr, nullptr);
  if (uncork != nullptr) pa_operation_unref(uncork);
  thread_ = std::jthread([this](std::stop_token stop) {
    name_current_thread(thread_name_);
    pa_mainloop* loop = loop_.get();
    // A blocked iteration returns when the stop wakes the loop up.
    std::stop_callback wake(stop, [loop] { pa_mainloop_wakeup(loop); });
    while (!stop.stop_requested()) {
      if (pa_mainloop_iterate(loop, 1, nullptr) < 0) return;
    }
  });
}

void PulseAudioCapture::stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

void PulseAudioCapture::on_readable(pa_stream*, std::size_t, void* self) {
  static_cast<PulseAudioCapture*>(self)->read_available();
}

void PulseAudioCapture::read_available() {
  pa_stream* stream = stream_.get();
  const auto now = MonotonicClock::now();
  pa_usec_t latency = 0;
  int is_negative = 0;
  // Without timing data yet, or with a negative latency, the oldest sample is taken as heard just
  // now.
  if (pa_stream_get_latency(stream, &latency, &is_negative) != 0 || is_negative) latency = 0;
  // The latency is the age of the oldest sample waiting; each piece after it is that much younger.
  auto heard_at = now - std::chrono::microseconds(latency);
  const void* data = nullptr;
  std::size_t bytes = 0;
  // Peeking does not consume: each piece stays at the head until it is dropped, and zero bytes
  // mean that the buffer is empty. The receiver's span points into that piece, so the drop comes
  // after the call.
  while (pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
    const std::size_t count = bytes / sizeof(float);
    if (data == nullptr) {
      // A hole in the server's buffer: silence keeps the track's timing.
      const std::vector<float> silence(count, 0.0f);
      receiver_(silence, heard_at);
    } else {
      receiver_(std::span<const float>(static_cast<const float*>(data), count), heard_at);
    }
    pa_stream_drop(stream);
    // `count` covers both channels: 1920 floats are 960 frames, or 20,000 microseconds.
    // Multiplying before dividing by the rate keeps the precision.
    heard_at += std::chrono::microseconds(count / kAudioChannels * 1'000'000 / kAudioSampleRate);
  }
}

}  // namespace vantorix::platform::linux
