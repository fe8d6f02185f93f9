/*
 * Lists a PulseAudio server's input sources over a connection made for each snapshot. snapshot()
 * connects, sends two queries (server information for the default's name, and the source list) and
 * runs the main loop until both are answered. The callbacks fill a Gathered on its stack, and the
 * default is marked at the end.
 */
#include "platform/linux/pulse_audio_inputs.h"

#include "platform/linux/pulse_audio_capture.h"
#include "platform/linux/pulse_client.h"

#include <pulse/introspect.h>

#include <memory>

namespace vantorix::platform::linux {
namespace {

// What the two queries gather, filled in by the server's callbacks on this thread.
struct Gathered {
  std::string default_source;
  bool has_server_info = false;
  std::vector<AudioInputDevice> devices;
  bool has_sources = false;
  bool has_failed = false;
};

void on_server_info(pa_context*, const pa_server_info* info, void* data) {
  auto* gathered = static_cast<Gathered*>(data);
  if (info != nullptr && info->default_source_name != nullptr) gathered->default_source = info->default_source_name;
  gathered->has_server_info = true;
}

// Called once for each source with is_last 0, then once more with a positive value to end the
// list, or with a negative one on an error.
void on_source_info(pa_context*, const pa_source_info* info, int is_last, void* data) {
  auto* gathered = static_cast<Gathered*>(data);
  if (is_last < 0) {
    gathered->has_failed = true;
    // Set on failure too, so that the wait ends now and not at the deadline.
    gathered->has_sources = true;
    return;
  }
  if (is_last > 0) {
    gathered->has_sources = true;
    return;
  }
  // The monitor of an output hears what the machine plays: the system's sound, not a microphone.
  if (info == nullptr || info->monitor_of_sink != PA_INVALID_INDEX) return;
  gathered->devices.push_back(
      {info->name != nullptr ? info->name : "", info->description != nullptr ? info->description : "", false});
}

// Starts an operation and drops the handle at once: completion arrives through the callback.
bool started(pa_operation* operation) {
  if (operation == nullptr) return false;
  pa_operation_unref(operation);
  return true;
}

}  // namespace

std::optional<std::vector<AudioInputDevice>> PulseAudioInputs::snapshot() {
  // One deadline spans the connection and both queries, so the whole snapshot waits about 3
  // seconds at most.
  const auto deadline = std::chrono::steady_clock::now() + kPulseConnectTimeout;
  // Declared before the context, which uses this loop's API and must therefore be released first.
  std::unique_ptr<pa_mainloop, MainloopCloser> loop(pa_mainloop_new());
  if (!loop) return std::nullopt;
  std::unique_ptr<pa_context, ContextCloser> context(pa_context_new(pa_mainloop_get_api(loop.get()), "Vantorix"));
  if (!context || !connect_pulse_context(loop.get(), context.get(), server_, deadline)) return std::nullopt;

  Gathered gathered;
  if (!started(pa_context_get_server_info(context.get(), &on_server_info, &gathered)) ||
      !started(pa_context_get_source_info_list(context.get(), &on_source_info, &gathered))) {
    return std::nullopt;
  }
  const bool is_answered =
      iterate_pulse_until(loop.get(), deadline, [&] { return gathered.has_server_info && gathered.has_sources; });
  if (!is_answered || gathered.has_failed) return std::nullopt;
  // Marked only when both answers are in, so the order in which they arrive does not matter.
  for (auto& device : gathered.devices) device.is_default = device.id == gathered.default_source;
  return std::move(gathered.devices);
}

}  // namespace vantorix::platform::linux
