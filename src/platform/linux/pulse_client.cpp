/*
 * Connects a context by driving its main loop on the calling thread, which has to be the only one
 * using that loop meanwhile.
 */
#include "platform/linux/pulse_client.h"

namespace vantorix::platform::linux {

bool connect_pulse_context(pa_mainloop* loop, pa_context* context, const std::string& server,
                           std::chrono::steady_clock::time_point deadline) {
  if (pa_context_connect(context, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return false;
  }
  const bool is_settled = iterate_pulse_until(loop, deadline, [&] {
    const auto state = pa_context_get_state(context);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
  });
  // The wait also settles when the connection fails, so the state decides the result.
  return is_settled && pa_context_get_state(context) == PA_CONTEXT_READY;
}

}  // namespace vantorix::platform::linux
