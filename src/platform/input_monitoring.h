#pragma once

namespace vantorix::platform {

// Whether the application may listen to the user's key events (to log keystrokes), and the way
// to ask the desktop for it.
// Thread-safe: the keystroke settings and the recorder ask from their own threads.
class InputMonitoring {
 public:
  virtual ~InputMonitoring() = default;

  // Asked without prompting anyone.
  virtual bool has_access() = 0;
  // Asks for access; the desktop may prompt the user and answer later, so callers ask
  // has_access() again instead of relying on this call.
  virtual void request_access() = 0;
};

}  // namespace vantorix::platform
