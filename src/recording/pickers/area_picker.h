#pragma once

#include "common/guarded.h"
#include "platform/geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vantorix::recording {

inline constexpr std::string_view kAreaPickerPrefix = "area-picker-";
inline constexpr std::string_view kAreaPickerTitle = "Select an area to record";
inline constexpr std::string_view kAreaSelectedEvent = "area-selected";
inline constexpr std::string_view kAreaCancelledEvent = "area-cancelled";
inline constexpr std::string_view kAreaPickerUnavailable = "Area picker is unavailable";
inline constexpr std::string_view kNotAllowed = "Not allowed";
inline constexpr std::string_view kNoDisplayFound = "No display found";
inline constexpr std::string_view kCouldNotOpenAreaPicker = "Could not open the area picker: ";

// The purpose that sends a confirmed area to text recognition instead of announcing it.
inline constexpr std::string_view kTextPurpose = "text";

// The display one picker window covers, as it was when the window opened.
struct PickerWindow {
  std::uint32_t display_id = 0;
  platform::Rect bounds{};

  friend bool operator==(const PickerWindow&, const PickerWindow&) = default;
};

// The open picker windows by label, ordered by label bytes.
using PickerWindows = std::map<std::string, PickerWindow, std::less<>>;

// Managed state: the area-picker windows that are open and whether they serve a text capture.
// The map sits behind its own guard, the text flag is atomic beside it, as a selection reads and
// clears it in one step without the map's lock.
// Thread-safe; a handle: moving it keeps the state where it is.
class AreaPicker {
 public:
  using synchronisation = common::SynchronisesItself;

  AreaPicker() : state_(std::make_unique<State>()) {}

  common::Guarded<PickerWindows>& windows() { return state_->windows; }
  void set_text_capture(bool is_text) { state_->text_capture.store(is_text); }
  // The flag as it was, cleared.
  bool take_text_capture() { return state_->text_capture.exchange(false); }
  bool is_text_capture() const { return state_->text_capture.load(); }

 private:
  struct State {
    common::Guarded<PickerWindows> windows;
    std::atomic<bool> text_capture = false;
  };
  std::unique_ptr<State> state_;
};

}  // namespace vantorix::recording
