#pragma once

#include "common/result.h"
#include "platform/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::sop {

// A global shortcut's key as key presses report it: the virtual key code and the modifier bits.
struct ShortcutKey {
  std::uint16_t key_code = 0;
  std::uint64_t modifiers = 0;

  friend bool operator==(const ShortcutKey&, const ShortcutKey&) = default;
};

// What a SOP capture needs of the application around it: its windows, its events and its other
// state. The application implements it; tests stand in for it.
// Thread-safe: every member may be called from any thread (the capture's own threads, the
// finishing thread, the main thread); members that touch windows post to the main thread, and
// only those that answer wait there, at most briefly.
class CaptureHost {
 public:
  virtual ~CaptureHost() = default;

  // "sop-capture-state" with its compact JSON payload, to every window.
  virtual common::Result<void> emit_capture_state(const std::string& payload) = 0;
  // "open-sop" {"id"} to the main window.
  virtual common::Result<void> emit_open_sop(std::string_view sop_id) = 0;

  // Shows the SOP controls: the large setup form or the small capture bar. On the main thread
  // only (the start runs there).
  virtual common::Result<void> show_pill(bool large) = 0;
  // Closes the SOP controls when they are open; a failure is logged.
  virtual void close_pill() = 0;
  // Hides the recorder bar and its companions.
  virtual void hide_recording_windows() = 0;
  // Shows and focuses the library window; a failure is ignored.
  virtual void show_library_window() = 0;

  // Opens the desktop's settings at a privacy pane ("accessibility", "input"); fails with "Could
  // not open Settings: {}".
  virtual common::Result<void> open_privacy_pane(std::string_view pane) = 0;

  // Whether a screen recording runs (an unusable recorder counts as one).
  virtual bool is_recording() = 0;
  // The frames of the application's own visible windows, in global points; empty when they
  // cannot be told in time.
  virtual std::vector<platform::Rect> own_window_frames() = 0;
  // The keys of the application's enabled global shortcuts.
  virtual std::vector<ShortcutKey> shortcut_keys() = 0;
  virtual std::string app_version() = 0;
};

}  // namespace vantorix::sop
